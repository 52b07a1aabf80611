// The documentation against the tree and the tools: every relative link of
// README.md and docs/*.md leads to a file and, with a #fragment, to a heading
// there; every picture shown exists; and each command's usage line in
// docs/tools.md is the one the tool prints.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_fixtures.h"
#include "support/headless.h"

namespace fs = std::filesystem;

// One Markdown file's lines, read whole; "" when it cannot be read.
static std::vector<std::string> ReadLines(const fs::path &path)
{
   std::vector<std::string> lines;
   std::ifstream file(path);
   for (std::string line; std::getline(file, line);)
      lines.push_back(line);
   return lines;
}

static bool IsFence(const std::string &line)
{
   return line.rfind("```", 0) == 0;
}

// The README and every file of docs/ that ends in .md.
static std::vector<fs::path> DocumentFiles(void)
{
   std::vector<fs::path> files = {SourcePath("README.md")};
   for (const fs::directory_entry &entry : fs::directory_iterator(SourcePath("docs"))) {
      if (entry.path().extension() == ".md")
         files.push_back(entry.path());
   }
   return files;
}

// ---------------------------------------------------------------------------
// HeadingAnchor
// The fragment GitHub gives a heading: its text lower case, every character
// but letters, digits, '-', '_' and spaces dropped (backticks and other
// punctuation among them), each space a '-'. Bytes past ASCII are kept, as
// the letters they mostly spell are.
// ---------------------------------------------------------------------------
static std::string HeadingAnchor(const std::string &text)
{
   std::string anchor;
   for (unsigned char c : text) {
      if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
         anchor += char(std::tolower(c));
      else if (c == ' ')
         anchor += '-';
   }
   return anchor;
}

// Every anchor a file's headings give, a repeated one with -1, -2, ... as GitHub numbers them.
static std::set<std::string> FileAnchors(const fs::path &path)
{
   std::set<std::string> anchors;
   std::map<std::string, int> seen;
   bool code = false;
   for (const std::string &line : ReadLines(path)) {
      if (IsFence(line))
         code = !code;
      if (code || line.empty() || line[0] != '#')
         continue;
      size_t text = line.find_first_not_of('#');
      if (text == std::string::npos || line[text] != ' ')
         continue;
      std::string anchor = HeadingAnchor(line.substr(text + 1));
      int count = seen[anchor]++;
      anchors.insert(count == 0 ? anchor : anchor + "-" + std::to_string(count));
   }
   return anchors;
}

// A link or a picture in a document: where it points and where it stands.
struct DocLink {
   std::string target;   // as written between the parentheses
   bool image;           // shown as a picture: ![...](...)
   int line;             // counted from 1
};

// The text of a line without its inline code spans, which hold no links.
static std::string WithoutCode(const std::string &line)
{
   std::string out;
   bool code = false;
   for (char c : line) {
      if (c == '`')
         code = !code;
      else if (!code)
         out += c;
   }
   return out;
}

// Every [text](target) and ![alt](target) outside code, and every <img src="...">.
static std::vector<DocLink> FileLinks(const fs::path &path)
{
   std::vector<DocLink> links;
   std::vector<std::string> lines = ReadLines(path);
   bool code = false;
   for (size_t n = 0; n < lines.size(); n++) {
      if (IsFence(lines[n]))
         code = !code;
      if (code)
         continue;
      std::string line = WithoutCode(lines[n]);
      for (size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
         size_t end = line.find(')', at);
         if (end == std::string::npos)
            break;
         size_t open = line.rfind('[', at);
         bool image = open != std::string::npos && open > 0 && line[open - 1] == '!';
         std::string target = line.substr(at + 2, end - at - 2);
         size_t title = target.find(' ');   // [text](target "title")
         links.push_back({target.substr(0, title), image, int(n + 1)});
      }
      for (size_t at = line.find("<img src=\""); at != std::string::npos; at = line.find("<img src=\"", at + 1)) {
         size_t start = at + 10, end = line.find('"', start);
         if (end != std::string::npos)
            links.push_back({line.substr(start, end - start), true, int(n + 1)});
      }
   }
   return links;
}

static bool IsExternal(const std::string &target)
{
   return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}

// ---------------------------------------------------------------------------
// LinkFault
// in:  the document and one of its links
// out: "" when the link leads somewhere, else why it does not
// ---------------------------------------------------------------------------
static std::string LinkFault(const fs::path &document, const DocLink &link)
{
   size_t hash = link.target.find('#');
   std::string file = link.target.substr(0, hash);
   std::string fragment = hash == std::string::npos ? "" : link.target.substr(hash + 1);
   fs::path target = file.empty() ? document : document.parent_path() / file;
   if (!fs::exists(target))
      return "no file " + file;
   if (link.image && !fs::is_regular_file(target))
      return "the picture " + file + " is not a file";
   if (hash == std::string::npos)
      return "";
   if (target.extension() != ".md")
      return "a heading asked of " + target.filename().string() + ", which is not Markdown";
   if (!FileAnchors(target).count(fragment))
      return "no heading #" + fragment + " in " + target.filename().string();
   return "";
}

TEST(Docs, EveryRelativeLinkLeadsToAFileAndAHeading)
{
   int relative = 0, pictures = 0;
   for (const fs::path &document : DocumentFiles()) {
      for (const DocLink &link : FileLinks(document)) {
         if (IsExternal(link.target))
            continue;
         relative++;
         pictures += link.image;
         EXPECT_EQ(LinkFault(document, link), "")
            << document.filename().string() << ":" << link.line << ": (" << link.target << ")";
      }
   }
   EXPECT_GT(relative, 20) << "the links were not found at all";
   EXPECT_GT(pictures, 10) << "the pictures were not found at all";
}

// The link walker itself, on a small document of its own: a link that leads
// nowhere must be caught, so that the test above can fail.
TEST(Docs, TheLinkWalkerCatchesWhatLeadsNowhere)
{
   fs::path dir = TempPath("docs");
   fs::create_directories(dir / "shots");
   std::ofstream(dir / "shots" / "a.png") << "x";
   std::ofstream(dir / "other.md") << "# The `other` file, again!\n## Twice\n## Twice\n";
   std::ofstream(dir / "main.md")
      << "# Main\n"
         "[ok](other.md#the-other-file-again) [ok](other.md#twice-1) [ok](#main)\n"
         "![ok](shots/a.png) `[not a link](nowhere.md)`\n"
         "```\n[not a link](nowhere.md)\n```\n"
         "[bad](missing.md) [bad](other.md#twice-2) ![bad](shots/b.png) ![bad](shots)\n";
   struct { const char *target; bool leads; } cases[] = {
      {"other.md#the-other-file-again", true}, {"other.md#twice-1", true}, {"#main", true},
      {"shots/a.png", true}, {"missing.md", false}, {"other.md#twice-2", false},
      {"shots/b.png", false}, {"shots", false},
   };
   std::vector<DocLink> links = FileLinks(dir / "main.md");
   ASSERT_EQ(links.size(), std::size(cases));
   for (size_t i = 0; i < links.size(); i++) {
      EXPECT_EQ(links[i].target, cases[i].target);
      EXPECT_EQ(LinkFault(dir / "main.md", links[i]).empty(), cases[i].leads) << links[i].target;
   }
}

// The lines of the first code block under the heading exactly equal to
// heading in docs/tools.md; empty when there is none.
static std::vector<std::string> UsageInDocs(const std::string &heading)
{
   std::vector<std::string> lines = ReadLines(SourcePath("docs/tools.md")), block;
   bool under = false, code = false;
   for (const std::string &line : lines) {
      if (!code && line.rfind("#", 0) == 0) {
         if (under)
            break;
         under = line == heading;
         continue;
      }
      if (under && IsFence(line)) {
         if (code)
            return block;
         code = true;
         continue;
      }
      if (under && code)
         block.push_back(line);
   }
   return {};
}

// The usage lines a tool printed: the first without its "usage: ", and the
// ones right after it that go on with the tool's name, without their indent.
static std::vector<std::string> UsageLines(const std::string &printed, const std::string &tool)
{
   std::vector<std::string> usage;
   std::istringstream text(printed);
   std::string line;
   if (!std::getline(text, line) || line.rfind("usage: ", 0) != 0)
      return usage;
   usage.push_back(line.substr(7));
   while (std::getline(text, line)) {
      size_t start = line.find_first_not_of(' ');
      if (start == 0 || start == std::string::npos || line.compare(start, tool.size() + 1, tool + " ") != 0)
         break;
      usage.push_back(line.substr(start));
   }
   return usage;
}

TEST(Docs, EachConverterCommandsUsageIsTheOneItPrints)
{
   ToolRun overview = RunTool({"help"});
   ASSERT_EQ(overview.status, 0);
   std::istringstream lines(overview.out);
   std::string line;
   int commands = 0;
   while (std::getline(lines, line)) {
      if (line.rfind("  ledge-asset ", 0) != 0)
         continue;
      std::string usage = line.substr(2);
      std::string name = usage.substr(12, usage.find(' ', 12) - 12);
      commands++;
      if (name != "help") {
         ToolRun help = RunTool({"help", name});
         EXPECT_EQ(UsageLines(help.out, "ledge-asset"), std::vector<std::string>{usage})
            << "ledge-asset help lists " << name << " otherwise than help " << name << " prints it";
      }
      EXPECT_EQ(UsageInDocs("### `ledge-asset " + name + "`"), std::vector<std::string>{usage})
         << "docs/tools.md, under ### `ledge-asset " << name << "`";
   }
   EXPECT_GE(commands, 12) << overview.out;
}

// What a command prints on stdout and stderr together.
static std::string CommandOutput(const std::string &command)
{
   std::string out;
   FILE *pipe = popen((command + " 2>&1").c_str(), "r");
   if (!pipe)
      return out;
   char buffer[4096];
   for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
   pclose(pipe);
   return out;
}

TEST(Docs, EachOtherToolsUsageIsTheOneItPrints)
{
   struct { const char *tool; const char *binary; const char *arguments; } cases[] = {
      {"ledge-preview", "tools/preview/ledge-preview", "--help"},
      {"ledge-replay", "tools/level/ledge-replay", "--help"},
      {"ledge-record", "tools/level/ledge-record", ""},
      {"ledge-levelgen", "tools/level/ledge-levelgen", ""},
      {"ledge-art", "tools/art/ledge-art", "--help"},
   };
   for (const auto &tool : cases) {
      std::string printed = CommandOutput("'" + BuildPath(tool.binary) + "' " + tool.arguments + " </dev/null");
      std::vector<std::string> usage = UsageLines(printed, tool.tool);
      EXPECT_FALSE(usage.empty()) << tool.tool << " printed no usage: " << printed;
      EXPECT_EQ(UsageInDocs(std::string("## `") + tool.tool + "`"), usage)
         << "docs/tools.md, under ## `" << tool.tool << "`";
   }
}
