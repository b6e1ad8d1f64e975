<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="deco" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="2" columns="2">
 <image source="deco.png" width="68" height="34"/>
 <tile id="1">
  <properties>
   <property name="kind" value="rock"/>
  </properties>
 </tile>
</tileset>
