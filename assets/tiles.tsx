<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="16" tileheight="16" tilecount="256" columns="16">
 <image source="tiles.png" width="256" height="256"/>
 <tile id="16">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="61">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="62">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="63">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="128" probability="0.05">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="129" probability="0.05">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="130" probability="0">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="131" probability="0">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="132" probability="0.05">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="133" probability="0.05">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="134" probability="0">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="135" probability="0">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <wangsets>
  <wangset name="materials" type="edge" tile="30">
   <wangcolor name="grass" color="#3e8a32" tile="30" probability="1"/>
   <wangcolor name="stone" color="#62667a" tile="47" probability="1"/>
   <wangcolor name="wood" color="#a46838" tile="58" probability="1"/>
   <wangcolor name="cave" color="#403c58" tile="79" probability="1"/>
   <wangtile tileid="17" wangid="1,0,0,0,0,0,0,0"/>
   <wangtile tileid="18" wangid="0,0,1,0,0,0,0,0"/>
   <wangtile tileid="19" wangid="1,0,1,0,0,0,0,0"/>
   <wangtile tileid="20" wangid="0,0,0,0,1,0,0,0"/>
   <wangtile tileid="21" wangid="1,0,0,0,1,0,0,0"/>
   <wangtile tileid="22" wangid="0,0,1,0,1,0,0,0"/>
   <wangtile tileid="23" wangid="1,0,1,0,1,0,0,0"/>
   <wangtile tileid="24" wangid="0,0,0,0,0,0,1,0"/>
   <wangtile tileid="25" wangid="1,0,0,0,0,0,1,0"/>
   <wangtile tileid="26" wangid="0,0,1,0,0,0,1,0"/>
   <wangtile tileid="27" wangid="1,0,1,0,0,0,1,0"/>
   <wangtile tileid="28" wangid="0,0,0,0,1,0,1,0"/>
   <wangtile tileid="29" wangid="1,0,0,0,1,0,1,0"/>
   <wangtile tileid="30" wangid="0,0,1,0,1,0,1,0"/>
   <wangtile tileid="31" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="33" wangid="2,0,0,0,0,0,0,0"/>
   <wangtile tileid="34" wangid="0,0,2,0,0,0,0,0"/>
   <wangtile tileid="35" wangid="2,0,2,0,0,0,0,0"/>
   <wangtile tileid="36" wangid="0,0,0,0,2,0,0,0"/>
   <wangtile tileid="37" wangid="2,0,0,0,2,0,0,0"/>
   <wangtile tileid="38" wangid="0,0,2,0,2,0,0,0"/>
   <wangtile tileid="39" wangid="2,0,2,0,2,0,0,0"/>
   <wangtile tileid="40" wangid="0,0,0,0,0,0,2,0"/>
   <wangtile tileid="41" wangid="2,0,0,0,0,0,2,0"/>
   <wangtile tileid="42" wangid="0,0,2,0,0,0,2,0"/>
   <wangtile tileid="43" wangid="2,0,2,0,0,0,2,0"/>
   <wangtile tileid="44" wangid="0,0,0,0,2,0,2,0"/>
   <wangtile tileid="45" wangid="2,0,0,0,2,0,2,0"/>
   <wangtile tileid="46" wangid="0,0,2,0,2,0,2,0"/>
   <wangtile tileid="47" wangid="2,0,2,0,2,0,2,0"/>
   <wangtile tileid="49" wangid="3,0,0,0,0,0,0,0"/>
   <wangtile tileid="50" wangid="0,0,3,0,0,0,0,0"/>
   <wangtile tileid="51" wangid="3,0,3,0,0,0,0,0"/>
   <wangtile tileid="52" wangid="0,0,0,0,3,0,0,0"/>
   <wangtile tileid="53" wangid="3,0,0,0,3,0,0,0"/>
   <wangtile tileid="54" wangid="0,0,3,0,3,0,0,0"/>
   <wangtile tileid="55" wangid="3,0,3,0,3,0,0,0"/>
   <wangtile tileid="56" wangid="0,0,0,0,0,0,3,0"/>
   <wangtile tileid="57" wangid="3,0,0,0,0,0,3,0"/>
   <wangtile tileid="58" wangid="0,0,3,0,0,0,3,0"/>
   <wangtile tileid="59" wangid="3,0,3,0,0,0,3,0"/>
   <wangtile tileid="60" wangid="0,0,0,0,3,0,3,0"/>
   <wangtile tileid="61" wangid="3,0,0,0,3,0,3,0"/>
   <wangtile tileid="62" wangid="0,0,3,0,3,0,3,0"/>
   <wangtile tileid="63" wangid="3,0,3,0,3,0,3,0"/>
   <wangtile tileid="65" wangid="4,0,0,0,0,0,0,0"/>
   <wangtile tileid="66" wangid="0,0,4,0,0,0,0,0"/>
   <wangtile tileid="67" wangid="4,0,4,0,0,0,0,0"/>
   <wangtile tileid="68" wangid="0,0,0,0,4,0,0,0"/>
   <wangtile tileid="69" wangid="4,0,0,0,4,0,0,0"/>
   <wangtile tileid="70" wangid="0,0,4,0,4,0,0,0"/>
   <wangtile tileid="71" wangid="4,0,4,0,4,0,0,0"/>
   <wangtile tileid="72" wangid="0,0,0,0,0,0,4,0"/>
   <wangtile tileid="73" wangid="4,0,0,0,0,0,4,0"/>
   <wangtile tileid="74" wangid="0,0,4,0,0,0,4,0"/>
   <wangtile tileid="75" wangid="4,0,4,0,0,0,4,0"/>
   <wangtile tileid="76" wangid="0,0,0,0,4,0,4,0"/>
   <wangtile tileid="77" wangid="4,0,0,0,4,0,4,0"/>
   <wangtile tileid="78" wangid="0,0,4,0,4,0,4,0"/>
   <wangtile tileid="79" wangid="4,0,4,0,4,0,4,0"/>
   <wangtile tileid="128" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="129" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="130" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="131" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="132" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="133" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="134" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="135" wangid="1,0,1,0,1,0,1,0"/>
  </wangset>
 </wangsets>
</tileset>
