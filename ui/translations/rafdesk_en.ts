<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ImportReasons</name>
    <message>
        <source>数据格式不符，无法导入！</source>
        <translation>The data do not match the format; the file cannot be imported!</translation>
    </message>
    <message>
        <source>第%1行含有代码页936无法表示的字符，无法导入！</source>
        <translation>Line %1 holds a character that code page 936 cannot represent; the file cannot be imported!</translation>
    </message>
    <message>
        <source>DXF文件只能导出，不能导入！</source>
        <translation>DXF files can only be exported, not imported!</translation>
    </message>
    <message>
        <source>无法识别文件的格式，请在文件类型中选择格式后再导入！<byte value="xd"/>
</source>
        <translation>The file&apos;s format cannot be recognised. Choose its format under the file type and import again!<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>文件中没有坐标点行</source>
        <translation>The file has no line of a coordinate point</translation>
    </message>
    <message>
        <source>没有一种可读入的格式与之相符</source>
        <translation>No readable format fits it</translation>
    </message>
    <message>
        <source>第%1行不合点名、N、E的任何排列</source>
        <translation>Line %1 fits no order of point name, N and E</translation>
    </message>
    <message>
        <source><byte value="xd"/>
最接近的格式：<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
The nearest formats:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>导入错误！</source>
        <translation>Import error!</translation>
    </message>
    <message>
        <source>选择的是文件夹，不是文件</source>
        <translation>A folder was chosen, not a file</translation>
    </message>
    <message>
        <source>选择的不是普通文件（是设备或管道），无法读入</source>
        <translation>The chosen item is not a plain file (it is a device or a pipe) and cannot be read</translation>
    </message>
    <message>
        <source>文件大于%1MB，比一个工作文件能存的点多得多，不是坐标文件</source>
        <translation>The file is larger than %1 MB, far more points than a job can hold: it is not a coordinate file</translation>
    </message>
    <message>
        <source>无法打开该文件</source>
        <translation>The file cannot be opened</translation>
    </message>
    <message>
        <source>读取该文件失败</source>
        <translation>Reading the file failed</translation>
    </message>
    <message>
        <source>内存不足，无法读入该文件</source>
        <translation>Not enough memory to read the file</translation>
    </message>
    <message>
        <source>第%1个点的点名或特征码超过9个字符</source>
        <translation>The name or code of point %1 is longer than 9 characters</translation>
    </message>
    <message>
        <source>第%1行没有逗号(SV300坐标文件的每一行都有逗号)</source>
        <translation>Line %1 has no comma (every line of an SV300 coordinate file has commas)</translation>
    </message>
    <message>
        <source>第%1行有一个值超出其字段的宽度(点名或特征码超过9个字符，坐标超过12个字符)</source>
        <translation>Line %1 has a value wider than its field (a name or code over 9 characters, a coordinate over 12)</translation>
    </message>
    <message>
        <source>内存不足，无法读入文件</source>
        <translation>Not enough memory to read the file</translation>
    </message>
    <message>
        <source>文件无法按所选格式读入</source>
        <translation>The file cannot be read in the chosen format</translation>
    </message>
    <message>
        <source>没有点名</source>
        <translation>no point name</translation>
    </message>
    <message>
        <source>点名 %1 含有点名不能用的字符</source>
        <translation>point name %1 holds a character a point name cannot use</translation>
    </message>
    <message>
        <source>缺少%1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1 %2 不是数字</source>
        <translation>%1 %2 is not a number</translation>
    </message>
    <message>
        <source>%1 %2 带指数，无法按原值存储</source>
        <translation>%1 %2 has an exponent and cannot be stored as it stands</translation>
    </message>
    <message>
        <source>%1 %2 超出最大范围(-999999.999m~9999999.999m)</source>
        <translation>%1 %2 is beyond the largest range (-999999.999m~9999999.999m)</translation>
    </message>
    <message>
        <source>%1 %2 整数部分超过7位</source>
        <translation>%1 %2 has more than 7 digits before the point</translation>
    </message>
    <message>
        <source>第%1行: </source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>另有%1行</source>
        <translation>%1 more lines</translation>
    </message>
    <message>
        <source>跳过第%1行</source>
        <translation>line %1 skipped</translation>
    </message>
    <message>
        <source>%1个坐标按毫米存储(舍去第三位以后的小数)</source>
        <translation>%1 coordinates stored to the millimetre (decimals after the third dropped)</translation>
    </message>
    <message>
        <source>%1个特征码截为8个字符</source>
        <translation>%1 codes cut to 8 characters</translation>
    </message>
    <message>
        <source>第%1行起的%2个点未读入(至多%3行)</source>
        <translation>%2 points from line %1 on were not read (at most %3 lines)</translation>
    </message>
    <message>
        <source>第%1行含NUL字节，其后内容被忽略</source>
        <translation>Line %1 holds a NUL byte; what follows it is ignored</translation>
    </message>
    <message>
        <source>第%1行的点名截为8个字节</source>
        <translation>The point name of line %1 was cut to 8 bytes</translation>
    </message>
    <message>
        <source>第%1行有坐标超出界限(-1000000~10000000)，按0读入</source>
        <translation>Line %1 has a coordinate beyond the bounds (-1000000~10000000), read as 0</translation>
    </message>
    <message>
        <source>第%1行的最后一项超出宽度，未读入</source>
        <translation>The last field of line %1 is wider than its field and was not read</translation>
    </message>
    <message>
        <source>有%1个字段，PTS行有4或5个(点名,E,N,Z[,编码])</source>
        <translation>has %1 fields; a PTS line has 4 or 5 (name,E,N,Z[,code])</translation>
    </message>
    <message>
        <source>有%1个字段，SV300行有6个(序号,点名,编码,N,E,Z)</source>
        <translation>has %1 fields; an SV300 line has 6 (number,name,code,N,E,Z)</translation>
    </message>
    <message>
        <source>有%1个字段，CASS行有5个，编码在第2个</source>
        <translation>has %1 fields; a CASS line has 5, the code second</translation>
    </message>
    <message>
        <source>有%1个字段，CSV行有3至5个(点名,N,E[,Z[,编码]])</source>
        <translation>has %1 fields; a CSV line has 3 to 5 (name,N,E[,Z[,code]])</translation>
    </message>
    <message>
        <source>字段超过PTS的宽度(8, 11, 11, 11, 8)</source>
        <translation>a field is wider than PTS allows (8, 11, 11, 11, 8)</translation>
    </message>
    <message>
        <source>字段超过SV300的宽度(8, 8, 11, 11, 11)</source>
        <translation>a field is wider than SV300 allows (8, 8, 11, 11, 11)</translation>
    </message>
    <message>
        <source>字段超过CASS的宽度(8, 8, 11, 11, 11)</source>
        <translation>a field is wider than CASS allows (8, 8, 11, 11, 11)</translation>
    </message>
    <message>
        <source>含有逗号，BDT行不含逗号</source>
        <translation>holds a comma; a BDT line holds none</translation>
    </message>
    <message>
        <source>第1至8列没有点名</source>
        <translation>no point name in columns 1 to 8</translation>
    </message>
    <message>
        <source>N处(第19至29列)不是数字</source>
        <translation>N (columns 19 to 29) is not a number</translation>
    </message>
    <message>
        <source>E处(第31至41列)不是数字</source>
        <translation>E (columns 31 to 41) is not a number</translation>
    </message>
    <message>
        <source>不是点行的固定列</source>
        <translation>not the fixed columns of a point line</translation>
    </message>
    <message>
        <source>%1不是数字</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>第1个字段不是序号</source>
        <translation>the first field is not a number of order</translation>
    </message>
    <message>
        <source>没有逗号</source>
        <translation>no comma</translation>
    </message>
    <message>
        <source>不是SCS2002的格式(点数行、每点5行、结尾的E)</source>
        <translation>not the SCS2002 layout (a count line, 5 lines a point, an E at the end)</translation>
    </message>
    <message>
        <source>没有一行是坐标点</source>
        <translation>no line is a coordinate point</translation>
    </message>
    <message>
        <source>点名</source>
        <translation>name</translation>
    </message>
    <message>
        <source>编码</source>
        <translation>code</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>skip</translation>
    </message>
    <message>
        <source>制表符</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>分号</source>
        <translation>semicolon</translation>
    </message>
    <message>
        <source>逗号</source>
        <translation>comma</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>blank</translation>
    </message>
    <message>
        <source>: 第%1行</source>
        <translation>: line %1</translation>
    </message>
    <message>
        <source>第%1行的点名 %2 超过8个字符:<byte value="xd"/>
(一个汉字占2个)<byte value="xd"/>
无法导入!</source>
        <translation>The point name %2 of line %1 is longer than 8 characters:<byte value="xd"/>
(a Chinese character takes 2)<byte value="xd"/>
it cannot be imported!</translation>
    </message>
    <message>
        <source>第%1行的点名 %2 含有不能用的字符:<byte value="xd"/>
(只能用数字、字母、汉字和.-#$%!&amp;@+*/)<byte value="xd"/>
无法导入!</source>
        <translation>The point name %2 of line %1 holds a character it cannot use:<byte value="xd"/>
(only digits, letters, Chinese characters and .-#$%!&amp;@+*/)<byte value="xd"/>
it cannot be imported!</translation>
    </message>
    <message>
        <source>第%1行的坐标 %2 无法按原值存储:<byte value="xd"/>
(整数部分至多7位, 不带指数)<byte value="xd"/>
无法导入!</source>
        <translation>The coordinate %2 of line %1 cannot be stored as it stands:<byte value="xd"/>
(at most 7 digits before the point, no exponent)<byte value="xd"/>
it cannot be imported!</translation>
    </message>
    <message>
        <source>第%1行的坐标 %2 超出最大范围:<byte value="xd"/>
(-999999.999m~9999999.999m)<byte value="xd"/>
无法导入!</source>
        <translation>The coordinate %2 of line %1 is beyond the largest range:<byte value="xd"/>
(-999999.999m~9999999.999m)<byte value="xd"/>
it cannot be imported!</translation>
    </message>
    <message>
        <source>点名超过8个字符(一个汉字占2个)，无法导入</source>
        <translation>The point name is longer than 8 characters (a Chinese character takes 2); it cannot be imported</translation>
    </message>
    <message>
        <source>点名含有不能用的字符(只能用数字、字母、汉字和.-#$%!&amp;@+*/)，无法导入</source>
        <translation>The point name holds a character it cannot use (only digits, letters, Chinese characters and .-#$%!&amp;@+*/); it cannot be imported</translation>
    </message>
    <message>
        <source>%1坐标无法按原值存储(整数部分至多7位, 不带指数)，无法导入</source>
        <translation>The %1 coordinate cannot be stored as it stands (at most 7 digits before the point, no exponent); it cannot be imported</translation>
    </message>
    <message>
        <source>%1坐标超出最大范围(-999999.999m~9999999.999m)，无法导入</source>
        <translation>The %1 coordinate is beyond the largest range (-999999.999m~9999999.999m); it cannot be imported</translation>
    </message>
    <message>
        <source>%1分隔 %2</source>
        <translation>%1-separated %2</translation>
    </message>
    <message>
        <source>N坐标在前、E坐标在后：x,y坐标文件和按“点号,N,E,Z,说明”导出的文件如此</source>
        <translation>N before E: so are x,y coordinate files and files exported as “number,N,E,Z,note”</translation>
    </message>
    <message>
        <source>E坐标在前、N坐标在后：按“点号,E,N,Z,说明”导出的文件如此</source>
        <translation>E before N: so are files exported as “number,E,N,Z,note”</translation>
    </message>
    <message>
        <source>文件的每一行都合这种读法</source>
        <translation>every line of the file fits this reading</translation>
    </message>
    <message>
        <source>每行都是点位行的固定列，N和E处为数字</source>
        <translation>every line has the fixed columns of a point line, with numbers for N and E</translation>
    </message>
    <message>
        <source>每行为 点名,E,N,Z[,编码]，第2至4个字段为数字：E坐标在前</source>
        <translation>every line is name,E,N,Z[,code] with numbers in fields 2 to 4: E first</translation>
    </message>
    <message>
        <source>每行有6个字段，第1个字段为数字</source>
        <translation>every line has 6 fields, the first a number</translation>
    </message>
    <message>
        <source>每行为 点名,编码,E,N,Z，第3至5个字段为数字：E坐标在前</source>
        <translation>every line is name,code,E,N,Z with numbers in fields 3 to 5: E first</translation>
    </message>
    <message>
        <source>SCS2002坐标文件的点块：点名、N、E、Z各占一行</source>
        <translation>the point blocks of an SCS2002 coordinate file: name, N, E and Z a line each</translation>
    </message>
    <message>
        <source>首行为表头，其后每行为 点名,N,E[,Z[,编码]]：N坐标在前</source>
        <translation>a head line, then lines of name,N,E[,Z[,code]]: N first</translation>
    </message>
    <message>
        <source>每行为 点名,N,E[,Z[,编码]]：N坐标在前</source>
        <translation>every line is name,N,E[,Z[,code]]: N first</translation>
    </message>
    <message>
        <source>无法导入：%1<byte value="xd"/>
(按最接近的读法“%2”读取，%3行中只有%4行能存储)</source>
        <translation>Cannot import: %1<byte value="xd"/>
(read as %2, the nearest reading: %4 of %3 lines can be stored)</translation>
    </message>
    <message>
        <source>无法导入：第%1行的点名列是数字(%2)：没有点名的点列表(如点云、影像控制点)无法存储，每个点都需要单独一列、不超过8个字节的点名</source>
        <translation>Cannot import: on line %1 the name column holds numbers (%2): a list without point names (a point cloud, an image&apos;s control points) cannot be stored; every point needs a name of at most 8 bytes in a column of its own</translation>
    </message>
    <message>
        <source>第%1列</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>第%1、%2列</source>
        <translation>columns %1 and %2</translation>
    </message>
    <message>
        <source>表头如此标明</source>
        <translation>as the head line names them</translation>
    </message>
    <message>
        <source>十进制度</source>
        <translation>decimal degrees</translation>
    </message>
    <message>
        <source>度分秒</source>
        <translation>degrees, minutes and seconds</translation>
    </message>
    <message>
        <source>表头标明为度.分秒</source>
        <translation>dd.mmss, as the head line says</translation>
    </message>
    <message>
        <source>无法导入：第%1行的第%2列是角度或距离：原始观测数据中没有坐标，请先用测量软件算出点的坐标，再导入坐标</source>
        <translation>Cannot import: on line %1, column %2 is an angle or a distance: raw observations hold no coordinates; compute the points in survey software first, then import their coordinates</translation>
    </message>
    <message>
        <source>点名 %1 有%2个字节，超过8个字节(一个汉字占2个)</source>
        <translation>point name %1 is %2 bytes, longer than 8 bytes (a Chinese character takes 2)</translation>
    </message>
    <message>
        <source>%1(表格第%2行)</source>
        <translation>%1 (rows %2)</translation>
    </message>
    <message>
        <source>%1(第%2行)</source>
        <translation>%1 (lines %2)</translation>
    </message>
    <message>
        <source>点名重复，按文件原样存储: %1</source>
        <translation>points of the same name, stored as the file has them: %1</translation>
    </message>
    <message>
        <source>徕卡 GSI-8</source>
        <translation>Leica GSI-8</translation>
    </message>
    <message>
        <source>徕卡 GSI-16</source>
        <translation>Leica GSI-16</translation>
    </message>
    <message>
        <source>索佳 SDR2x</source>
        <translation>Sokkia SDR2x</translation>
    </message>
    <message>
        <source>索佳 SDR33</source>
        <translation>Sokkia SDR33</translation>
    </message>
    <message>
        <source>卡尔森 RW5</source>
        <translation>Carlson RW5</translation>
    </message>
    <message>
        <source>天宝 JobXML</source>
        <translation>Trimble JobXML</translation>
    </message>
    <message>
        <source>尼康 RAW V2.00</source>
        <translation>Nikon RAW V2.00</translation>
    </message>
    <message>
        <source>拓普康 GTS-7</source>
        <translation>Topcon GTS-7</translation>
    </message>
    <message>
        <source>南方 NTS</source>
        <translation>South NTS</translation>
    </message>
    <message>
        <source>天宝 M5</source>
        <translation>Trimble M5</translation>
    </message>
    <message>
        <source>字%1</source>
        <translation>word %1</translation>
    </message>
    <message>
        <source>记录%1</source>
        <translation>record %1</translation>
    </message>
    <message>
        <source>%1，水平角</source>
        <translation>%1, horizontal angle</translation>
    </message>
    <message>
        <source>%1，竖直角</source>
        <translation>%1, vertical angle</translation>
    </message>
    <message>
        <source>%1，斜距</source>
        <translation>%1, slope distance</translation>
    </message>
    <message>
        <source>%1，平距</source>
        <translation>%1, horizontal distance</translation>
    </message>
    <message>
        <source>%1，高差</source>
        <translation>%1, height difference</translation>
    </message>
    <message>
        <source>%1，角度和距离</source>
        <translation>%1, angles and a distance</translation>
    </message>
    <message>
        <source>%1，水平角和竖直角</source>
        <translation>%1, horizontal and vertical angles</translation>
    </message>
    <message>
        <source>%1，测站后视</source>
        <translation>%1, a station&apos;s backsight</translation>
    </message>
    <message>
        <source>这是%1原始观测文件：没有坐标记录；第%2行：%3</source>
        <translation>A %1 file of raw observations: no coordinate records; line %2: %3</translation>
    </message>
    <message>
        <source>文件中没有%1文件的坐标记录</source>
        <translation>The file holds no coordinate record of a %1 file</translation>
    </message>
    <message>
        <source>%1文件第%2行设定以英尺为单位；只能导入以米为单位的坐标</source>
        <translation>Line %2 of the %1 file sets feet; only coordinates in metres can be imported</translation>
    </message>
    <message>
        <source>%1文件的文件头和记录</source>
        <translation>the head and records of a %1 file</translation>
    </message>
    <message>
        <source>无法再次读取该文件</source>
        <translation>The file cannot be read again</translation>
    </message>
    <message>
        <source>经纬度列表</source>
        <translation>latitude and longitude list</translation>
    </message>
    <message>
        <source>第%1行的%2是经纬度(%3)</source>
        <translation>on line %1, %2 hold latitude and longitude (%3)</translation>
    </message>
    <message>
        <source>文件%1，不能直接作为N、E坐标存储。<byte value="xd"/>
是否用坐标转换将其投影为平面坐标(高斯-克吕格或UTM)后导入？</source>
        <translation>In the file, %1, which cannot be stored as N and E.<byte value="xd"/>
Project them to plane coordinates (Gauss-Krüger or UTM) with Coordinate Transformation and import those?</translation>
    </message>
    <message>
        <source>无法导入：%1，不能作为N、E坐标存储：<byte value="xd"/>
再次导入时选“是”，即可在“坐标转换”中将其投影为平面坐标(高斯-克吕格或UTM)</source>
        <translation>Cannot import: %1, which cannot be stored as N and E:<byte value="xd"/>
import again and answer Yes to project them to plane coordinates (Gauss-Krüger or UTM) in Coordinate Transformation</translation>
    </message>
    <message>
        <source>无法导入：%1，不能作为N、E坐标存储：<byte value="xd"/>
请先用GIS或测量软件将其投影为平面坐标(高斯-克吕格或UTM)，再导入投影后的N、E</source>
        <translation>Cannot import: %1, which cannot be stored as N and E:<byte value="xd"/>
project them to plane coordinates first (Gauss-Krüger or UTM, in GIS or survey software), then import the projected N and E</translation>
    </message>
</context>
<context>
    <name>rafui::ActionText</name>
    <message>
        <source>已知点文件</source>
        <translation>the known-point file</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo </translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo </translation>
    </message>
    <message>
        <source>恢复未完成的操作</source>
        <translation>Roll back the unfinished action </translation>
    </message>
    <message>
        <source>格式化记录区</source>
        <translation>Format record area</translation>
    </message>
    <message>
        <source>新建工作文件 %1</source>
        <translation>New job %1</translation>
    </message>
    <message>
        <source>删除工作文件 %1</source>
        <translation>Delete job %1</translation>
    </message>
    <message>
        <source>把工作文件 %1 改名为 %2</source>
        <translation>Rename job %1 to %2</translation>
    </message>
    <message>
        <source>删除%1的第 %2 条记录</source>
        <translation>Delete record %2 of %1</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>删除全部已知点</source>
        <translation>Delete all known points</translation>
    </message>
    <message>
        <source>输入点 %1 到%2</source>
        <translation>Enter point %1 into %2</translation>
    </message>
    <message>
        <source>输入 %1 个点到%2</source>
        <translation>Enter %1 points into %2</translation>
    </message>
    <message>
        <source>导入 %1 个点到%2</source>
        <translation>Import %1 points into %2</translation>
    </message>
    <message>
        <source>添加特征码 %1</source>
        <translation>Add feature code %1</translation>
    </message>
    <message>
        <source>删除第 %1 个特征码</source>
        <translation>Delete feature code no. %1</translation>
    </message>
    <message>
        <source>删除特征码 %1</source>
        <translation>Delete feature code %1</translation>
    </message>
    <message>
        <source>清空特征码库</source>
        <translation>Clear the feature codes</translation>
    </message>
    <message>
        <source>修改%1的坐标</source>
        <translation>Edit the coordinates of %1</translation>
    </message>
</context>
<context>
    <name>rafui::CoordinateDialog</name>
    <message>
        <source>输入坐标 </source>
        <translation>Enter coordinates </translation>
    </message>
    <message>
        <source>点 号: </source>
        <translation>Point: </translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>rafui::CoordinateEditWindow</name>
    <message>
        <source>坐标编辑</source>
        <translation>Coordinate Edit</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>N/E 互换</source>
        <translation>Swap N/E</translation>
    </message>
    <message>
        <source>交换每一行的N和E坐标，再按一次换回</source>
        <translation>Swap N and E in every row; press again to swap back</translation>
    </message>
    <message>
        <source>第%1行含有代码页936无法表示的字符，无法导入！</source>
        <translation>Row %1 holds characters that code page 936 cannot represent; it cannot be imported!</translation>
    </message>
    <message>
        <source>第%1行的%2坐标 %3 不是数字:<byte value="xd"/>
(请改正或清除该行)<byte value="xd"/>
无法导入!</source>
        <translation>The %2 coordinate %3 in row %1 is not a number:<byte value="xd"/>
(correct or clear the row)<byte value="xd"/>
Cannot import!</translation>
    </message>
    <message>
        <source>坐标转换</source>
        <translation>Transform Coordinates</translation>
    </message>
    <message>
        <source>投影、按参数文件或公共点转换网格中的坐标</source>
        <translation>Project or transform the grid&apos;s coordinates, by a parameter file or from common points</translation>
    </message>
</context>
<context>
    <name>rafui::CoordinateTransformDialog</name>
    <message>
        <source>坐标转换</source>
        <translation>Transform Coordinates</translation>
    </message>
    <message>
        <source>应  用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>源坐标系（网格中的坐标）：</source>
        <translation>Source CRS (the grid&apos;s coordinates):</translation>
    </message>
    <message>
        <source>经纬度按 dd.mmss 书写</source>
        <translation>Latitudes and longitudes written dd.mmss</translation>
    </message>
    <message>
        <source>目标坐标系：</source>
        <translation>Target CRS:</translation>
    </message>
    <message>
        <source>或按中央子午线（度）：</source>
        <translation>Or by central meridian (degrees):</translation>
    </message>
    <message>
        <source>3度带</source>
        <translation>3-degree zone</translation>
    </message>
    <message>
        <source>6度带</source>
        <translation>6-degree zone</translation>
    </message>
    <message>
        <source>填入目标坐标系</source>
        <translation>Set the target CRS</translation>
    </message>
    <message>
        <source>经纬度在网格中按坐标系的轴序：N列为第一轴（EPSG:4490为纬度），E列为第二轴。<byte value="xd"/>
可输入PROJ认可的任何坐标系：EPSG代码、PROJ字符串、坐标系名称。</source>
        <translation>Latitude and longitude stand in the grid in the CRS&apos;s axis order: the N column holds the first axis (latitude for EPSG:4490), the E column the second.<byte value="xd"/>
Any CRS PROJ takes may be typed: an EPSG code, a PROJ string, a CRS name.</translation>
    </message>
    <message>
        <source>本版本不支持投影，请使用参数文件或公共点求参数。</source>
        <translation>This build has no projection support; use a parameter file or fit one from common points.</translation>
    </message>
    <message>
        <source>投影</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>打开参数文件...</source>
        <translation>Open Parameter File...</translation>
    </message>
    <message>
        <source>尚未打开参数文件。</source>
        <translation>No parameter file opened yet.</translation>
    </message>
    <message>
        <source>参数文件</source>
        <translation>Parameter file</translation>
    </message>
    <message>
        <source>点名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>每行一个公共点：点名、源坐标N、E（Z）、目标坐标N&apos;、E&apos;（Z&apos;）；残差v超过3倍中误差的点标红</source>
        <translation>One common point a row: name, source N, E (Z), target N&apos;, E&apos; (Z&apos;); points whose residual v exceeds three times the RMS are red</translation>
    </message>
    <message>
        <source>粘  贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>读取文件...</source>
        <translation>Read File...</translation>
    </message>
    <message>
        <source>模型：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>四参数</source>
        <translation>Four-parameter</translation>
    </message>
    <message>
        <source>六参数仿射</source>
        <translation>Six-parameter affine</translation>
    </message>
    <message>
        <source>七参数（地心X、Y、Z）</source>
        <translation>Seven-parameter (geocentric X, Y, Z)</translation>
    </message>
    <message>
        <source>计  算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>保存参数...</source>
        <translation>Save Parameters...</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>公共点求参数</source>
        <translation>Fit from Common Points</translation>
    </message>
    <message>
        <source>所有文件</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>中央子午线应为整数度，如114。</source>
        <translation>The central meridian is a whole number of degrees, such as 114.</translation>
    </message>
    <message>
        <source>本版本不支持投影。</source>
        <translation>This build has no projection support.</translation>
    </message>
    <message>
        <source>无法识别源坐标系“%1”：%2</source>
        <translation>The source CRS &quot;%1&quot; is not known: %2</translation>
    </message>
    <message>
        <source>无法识别目标坐标系“%1”：%2</source>
        <translation>The target CRS &quot;%1&quot; is not known: %2</translation>
    </message>
    <message>
        <source>目标坐标系“%1”是经纬度；网格和记录区只存平面坐标N、E。</source>
        <translation>The target CRS &quot;%1&quot; is geographic; the grid and the record area hold plane N and E only.</translation>
    </message>
    <message>
        <source>无法在这两个坐标系之间投影：%1</source>
        <translation>No projection between these two CRSs: %1</translation>
    </message>
    <message>
        <source>第%1行（%2）的N或E不是数字，无法投影。</source>
        <translation>N or E of row %1 (%2) is not a number; it cannot be projected.</translation>
    </message>
    <message>
        <source>第%1行（%2）投影后的%3超过11个字符，点记录无法容纳（E前带了带号？）。</source>
        <translation>Row %1 (%2) projected gives %3, longer than the 11 characters a point record holds (an E with its zone number?).</translation>
    </message>
    <message>
        <source>第%1行（%2）的%3列不是经纬度，无法投影。</source>
        <translation>The %3 column of row %1 (%2) is no latitude or longitude; it cannot be projected.</translation>
    </message>
    <message>
        <source>第%1行（%2）的经纬度超出地球的范围，无法投影。</source>
        <translation>The latitude and longitude of row %1 (%2) lie outside the earth&apos;s degrees; it cannot be projected.</translation>
    </message>
    <message>
        <source>第%1行（%2）的点无法投影：%3</source>
        <translation>The point of row %1 (%2) does not project: %3</translation>
    </message>
    <message>
        <source>第%1行（%2）的坐标不是数字，无法转换。</source>
        <translation>The coordinates of row %1 (%2) are not numbers; it cannot be transformed.</translation>
    </message>
    <message>
        <source>请先打开参数文件。</source>
        <translation>Open a parameter file first.</translation>
    </message>
    <message>
        <source>请先输入公共点并计算参数。</source>
        <translation>Enter the common points and compute the parameters first.</translation>
    </message>
    <message>
        <source>无法读取文件%1。</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>打开参数文件</source>
        <translation>Open Parameter File</translation>
    </message>
    <message>
        <source>%1不是参数文件：%2</source>
        <translation>%1 is no parameter file: %2</translation>
    </message>
    <message>
        <source>%1是按经纬度的七参数转换，不能用于平面坐标N、E。</source>
        <translation>%1 is a seven-parameter transformation by latitude and longitude; it does not apply to plane N and E.</translation>
    </message>
    <message>
        <source>第%1行有%2个字段；公共点为 点名,N,E,N&apos;,E&apos; 或 点名,N,E,Z,N&apos;,E&apos;,Z&apos;。</source>
        <translation>Line %1 holds %2 fields; a common point is name,N,E,N&apos;,E&apos; or name,N,E,Z,N&apos;,E&apos;,Z&apos;.</translation>
    </message>
    <message>
        <source>第%1行有%2个字段，上面的行有%3个。</source>
        <translation>Line %1 holds %2 fields, the lines above %3.</translation>
    </message>
    <message>
        <source>第%1行第%2个字段“%3”不是数字。</source>
        <translation>Line %1: field %2 &quot;%3&quot; is not a number.</translation>
    </message>
    <message>
        <source>没有读到公共点。</source>
        <translation>No common point was read.</translation>
    </message>
    <message>
        <source>读入%1个公共点。</source>
        <translation>%1 common points read.</translation>
    </message>
    <message>
        <source>读取公共点文件</source>
        <translation>Read Common Points</translation>
    </message>
    <message>
        <source>公共点文件</source>
        <translation>Common points</translation>
    </message>
    <message>
        <source>公共点第%1行的%2“%3”不是数字。</source>
        <translation>Common point row %1: %2 &quot;%3&quot; is not a number.</translation>
    </message>
    <message>
        <source>公共点太少：%1至少需要%2个，现有%3个。</source>
        <translation>Too few common points: the %1 fit needs at least %2; %3 given.</translation>
    </message>
    <message>
        <source>公共点无法确定参数：它们重合或位于一条直线上。</source>
        <translation>The common points do not fix the parameters: they lie on one spot or on one line.</translation>
    </message>
    <message>
        <source>无法计算参数：%1</source>
        <translation>The parameters cannot be computed: %1</translation>
    </message>
    <message>
        <source>残差超过3倍中误差</source>
        <translation>Residual over three times the RMS</translation>
    </message>
    <message>
        <source>中误差 %1 m</source>
        <translation>RMS %1 m</translation>
    </message>
    <message>
        <source>已计算%1，%2个公共点。</source>
        <translation>%1 fit computed from %2 common points.</translation>
    </message>
    <message>
        <source>残差超过3倍中误差的点：%1</source>
        <translation>Residual over three times the RMS: %1</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save Parameters</translation>
    </message>
    <message>
        <source>无法保存参数文件%1，原有文件保持不变。</source>
        <translation>The parameter file %1 could not be saved; the old file is unchanged.</translation>
    </message>
    <message>
        <source>参数已保存到%1。</source>
        <translation>Parameters saved to %1.</translation>
    </message>
    <message>
        <source>第%1行含有代码页936无法表示的字符，无法转换！</source>
        <translation>Row %1 holds characters that code page 936 cannot represent; it cannot be transformed!</translation>
    </message>
    <message>
        <source>文件中是经纬度：按表头的列读取（纬度/经度、lat/lon、B/L），没有表头时按源坐标系的轴序（EPSG:4490为纬度在前）。请选择目标坐标系（投影带），应用后投影所得的N、E填入坐标编辑表格。</source>
        <translation>The file holds latitude and longitude: its columns are read as its head line names them (纬度/经度, lat/lon, B/L), without one in the source CRS&apos;s axis order (latitude first for EPSG:4490). Choose the target CRS (the zone); Apply puts the projected N and E into the coordinate edit grid.</translation>
    </message>
    <message>
        <source>请选择目标坐标系。</source>
        <translation>Choose the target CRS.</translation>
    </message>
    <message>
        <source>纬度</source>
        <translation>lat</translation>
    </message>
    <message>
        <source>经度</source>
        <translation>lon</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>读入%1的%2，写出%3的%4</source>
        <translation>read %2 in %1; wrote %4 in %3</translation>
    </message>
    <message>
        <source>文件第%1行的%2不是经纬度，无法投影。</source>
        <translation>Line %1 of the file: the %2 is no angle; it cannot be projected.</translation>
    </message>
    <message>
        <source>文件第%1行的经纬度超出地球的范围，无法投影。</source>
        <translation>Line %1 of the file: the latitude or longitude lies outside the earth&apos;s degrees; it cannot be projected.</translation>
    </message>
    <message>
        <source>文件第%1行的点无法投影：%2</source>
        <translation>Line %1 of the file does not project: %2</translation>
    </message>
    <message>
        <source>文件中没有可投影的点。</source>
        <translation>The file holds no point to project.</translation>
    </message>
    <message>
        <source>请选择源坐标系。</source>
        <translation>Choose the source CRS.</translation>
    </message>
    <message>
        <source>源坐标系“%1”是平面坐标系；文件中是经纬度，源坐标系应为其大地坐标系（如CGCS2000）。</source>
        <translation>The source CRS &quot;%1&quot; is a plane one; the file holds latitude and longitude, so the source is their geographic CRS (CGCS2000, say).</translation>
    </message>
    <message>
        <source>北向平移</source>
        <translation>Shift N</translation>
    </message>
    <message>
        <source>东向平移</source>
        <translation>Shift E</translation>
    </message>
    <message>
        <source>旋转角</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>尺度</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>X平移</source>
        <translation>Shift X</translation>
    </message>
    <message>
        <source>Y平移</source>
        <translation>Shift Y</translation>
    </message>
    <message>
        <source>Z平移</source>
        <translation>Shift Z</translation>
    </message>
    <message>
        <source>X旋转</source>
        <translation>Rotation X</translation>
    </message>
    <message>
        <source>Y旋转</source>
        <translation>Rotation Y</translation>
    </message>
    <message>
        <source>Z旋转</source>
        <translation>Rotation Z</translation>
    </message>
</context>
<context>
    <name>rafui::FileDialog</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>修改日期</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>驱动器</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>编码:</source>
        <translation>Encoding:</translation>
    </message>
</context>
<context>
    <name>rafui::FileFilter</name>
    <message>
        <source>全站坐标记录文件(*.BDT)</source>
        <translation>Total station coordinate files(*.BDT)</translation>
    </message>
    <message>
        <source>拓普康 GTS700/600/800 Points(*.pts)</source>
        <translation>Topcon GTS700/600/800 Points(*.pts)</translation>
    </message>
    <message>
        <source>SCS2002 坐标文件(*.dat)</source>
        <translation>SCS2002 coordinate files(*.dat)</translation>
    </message>
    <message>
        <source>SV300坐标文件(*.dat)</source>
        <translation>SV300 coordinate files(*.dat)</translation>
    </message>
    <message>
        <source>CASS5.X文件(*.DAT)</source>
        <translation>CASS5.X files(*.DAT)</translation>
    </message>
    <message>
        <source>文本文件(逗号分隔)(*.CSV)</source>
        <translation>Text files (comma separated)(*.CSV)</translation>
    </message>
    <message>
        <source>AutoCAD DXF 文件(*.DXF)</source>
        <translation>AutoCAD DXF files(*.DXF)</translation>
    </message>
    <message>
        <source>所有坐标文件(*.*)</source>
        <translation>All coordinate files(*.*)</translation>
    </message>
    <message>
        <source>AutoCAD DXF R12 (含代码页)(*.DXF)</source>
        <translation>AutoCAD DXF R12 (with code page)(*.DXF)</translation>
    </message>
    <message>
        <source>徕卡 GSI 文件(*.gsi)</source>
        <translation>Leica GSI files(*.gsi)</translation>
    </message>
    <message>
        <source>索佳 SDR 文件(*.sdr)</source>
        <translation>Sokkia SDR files(*.sdr)</translation>
    </message>
    <message>
        <source>卡尔森 RW5 文件(*.rw5)</source>
        <translation>Carlson RW5 files(*.rw5)</translation>
    </message>
    <message>
        <source>天宝 JobXML 文件(*.jxl)</source>
        <translation>Trimble JobXML files(*.jxl)</translation>
    </message>
    <message>
        <source>拓普康 GTS-7 文件(*.gt7)</source>
        <translation>Topcon GTS-7 files(*.gt7)</translation>
    </message>
    <message>
        <source>尼康 RAW 文件(*.raw)</source>
        <translation>Nikon RAW files(*.raw)</translation>
    </message>
    <message>
        <source>南方 NTS 原始数据文件(*.dat)</source>
        <translation>South NTS raw data files(*.dat)</translation>
    </message>
    <message>
        <source>天宝 M5 文件(*.m5)</source>
        <translation>Trimble M5 files(*.m5)</translation>
    </message>
</context>
<context>
    <name>rafui::FormatChoiceDialog</name>
    <message>
        <source>点号</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>选择文件格式</source>
        <translation>Choose the File Format</translation>
    </message>
    <message>
        <source>请对照各读法的坐标和点位图，选定正确的一种后按“确定”。</source>
        <translation>Compare the coordinates and the plot of each reading, choose the right one, then press &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请先选定一种读法</source>
        <translation>Choose a reading first</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>rafui::GridPlot</name>
    <message>
        <source>全  图</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>显示全部点</source>
        <translation>Show all points</translation>
    </message>
</context>
<context>
    <name>rafui::JobViewer</name>
    <message>
        <source>删除记录</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>输出点坐标</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>查阅工作文件:</source>
        <translation>View job: </translation>
    </message>
    <message>
        <source> (记录总数:</source>
        <translation> (records: </translation>
    </message>
    <message>
        <source>删除点号为%1的记录吗？</source>
        <translation>Delete the record of point %1?</translation>
    </message>
    <message>
        <source>工作文件</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>rafui::MainWindow</name>
    <message>
        <source>记录区：</source>
        <translation>Record area:</translation>
    </message>
    <message>
        <source>未选取记录区</source>
        <translation>No record area chosen</translation>
    </message>
    <message>
        <source>工作文件数：</source>
        <translation>Jobs:</translation>
    </message>
    <message>
        <source>已知点数：</source>
        <translation>Known points:</translation>
    </message>
    <message>
        <source>记录区占用：</source>
        <translation>Area in use:</translation>
    </message>
    <message>
        <source>选取记录区</source>
        <translation>Select Area</translation>
    </message>
    <message>
        <source>格式化记录区</source>
        <translation>Format Area</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>记录操作日志（可撤销）</source>
        <translation>Keep a journal of actions (for undo)</translation>
    </message>
    <message>
        <source>语言（下次启动时生效）</source>
        <translation>Language (from the next start)</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>工作文件</source>
        <translation>Jobs</translation>
    </message>
    <message>
        <source>已知点</source>
        <translation>Known Points</translation>
    </message>
    <message>
        <source>特征码</source>
        <translation>Feature Codes</translation>
    </message>
    <message>
        <source>查  阅</source>
        <translation>View</translation>
    </message>
    <message>
        <source>新  建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>改  名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>输入坐标</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>从文件导入坐标</source>
        <translation>Import from File</translation>
    </message>
    <message>
        <source>点  号</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>从文件导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>清  空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>输  入</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
格式化只改写记录区的表格，格式化后仍可用“撤销”找回全部数据。</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Formatting rewrites only the record area&apos;s tables; after it, &quot;Undo&quot; still brings all the data back.</translation>
    </message>
    <message>
        <source>操作日志中有 %1 个文件已损坏，不会被使用：<byte value="xd"/>
%2</source>
        <translation>%1 files of the journal are damaged and will not be used:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>记录区上的操作“%1”（%2）没有完成，可能是写入时存储卡被拔出或程序中断。<byte value="xd"/>
<byte value="xd"/>
现在把记录区恢复到该操作之前的状态吗？</source>
        <translation>The action &quot;%1&quot; (%2) on the record area was not finished; the card may have been pulled out or the program stopped while it was written.<byte value="xd"/>
<byte value="xd"/>
Restore the record area to its state before that action now?</translation>
    </message>
    <message>
        <source>无法恢复：%1</source>
        <translation>Cannot restore: %1</translation>
    </message>
    <message>
        <source>存储卡处于写保护状态</source>
        <translation>The card is write-protected</translation>
    </message>
    <message>
        <source>记录区未格式化</source>
        <translation>The record area is not formatted</translation>
    </message>
    <message>
        <source>有未完成的操作，恢复前只能查看</source>
        <translation>An action is unfinished: view only until it is rolled back</translation>
    </message>
    <message>
        <source>点击“撤销”把记录区恢复到该操作之前的状态</source>
        <translation>Click &quot;Undo&quot; to restore the record area to its state before that action</translation>
    </message>
    <message>
        <source>恢复未完成的操作：%1（%2）</source>
        <translation>Roll back the unfinished action: %1 (%2)</translation>
    </message>
    <message>
        <source>撤销：%1（%2）</source>
        <translation>Undo: %1 (%2)</translation>
    </message>
    <message>
        <source>重做：%1（%2）</source>
        <translation>Redo: %1 (%2)</translation>
    </message>
    <message>
        <source>把记录区恢复到未完成的操作“%1”之前的状态吗？</source>
        <translation>Restore the record area to its state before the unfinished action &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>撤销操作“%1”（%2）吗？</source>
        <translation>Undo the action &quot;%1&quot; (%2)?</translation>
    </message>
    <message>
        <source>重做操作“%1”吗？</source>
        <translation>Redo the action &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>无法重做：%1</source>
        <translation>Cannot redo: %1</translation>
    </message>
    <message>
        <source>无法撤销：%1</source>
        <translation>Cannot undo: %1</translation>
    </message>
    <message>
        <source>找不到记录区文件：<byte value="xd"/>
%1</source>
        <translation>The record area file cannot be found:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>无法打开记录区文件：<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
它是一个文件夹，或没有读取它的权限。</source>
        <translation>The record area file cannot be opened:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
It is a folder, or you have no permission to read it.</translation>
    </message>
    <message>
        <source>打开全站记录区文件</source>
        <translation>Open Record Area File</translation>
    </message>
    <message>
        <source>全站记录区文件(*.RAF)|*.RAF</source>
        <translation>Record area files(*.RAF)|*.RAF</translation>
    </message>
    <message>
        <source>选取的记录区未格式化或存在错误,需格式化后才能正常存储数据。<byte value="xd"/>
<byte value="xd"/>
现在格式化该记录区吗?</source>
        <translation>The chosen record area is not formatted or has errors; it must be formatted before data can be stored in it.<byte value="xd"/>
<byte value="xd"/>
Format this record area now?</translation>
    </message>
    <message>
        <source>记录区的表格互不一致（%1 处），可能是写入时存储卡被拔出。<byte value="xd"/>
<byte value="xd"/>
数据仍可查阅，但新存入的数据可能不正确。请先输出需要保留的坐标，再格式化该记录区。</source>
        <translation>The record area&apos;s tables disagree (%1 places); the card may have been pulled out while it was written.<byte value="xd"/>
<byte value="xd"/>
The data can still be viewed, but new data stored may be wrong. Output the coordinates you want to keep first, then format this record area.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>格式化将删除全站记录区内全部数据。<byte value="xd"/>
<byte value="xd"/>
你确定要执行此操作吗？</source>
        <translation>Formatting deletes all the data in the record area.<byte value="xd"/>
<byte value="xd"/>
Are you sure you want to do this?</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
记录区文件：</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Record area file: </translation>
    </message>
    <message>
        <source>新建工作文件</source>
        <translation>New Job</translation>
    </message>
    <message>
        <source>输入文件名：</source>
        <translation>Job name:</translation>
    </message>
    <message>
        <source>有文件重名，创建文件失败！</source>
        <translation>A job of that name exists; the job was not created!</translation>
    </message>
    <message>
        <source>创建文件失败！</source>
        <translation>The job could not be created!</translation>
    </message>
    <message>
        <source>删除工作文件%1吗？</source>
        <translation>Delete job %1?</translation>
    </message>
    <message>
        <source>工作文件改名</source>
        <translation>Rename Job</translation>
    </message>
    <message>
        <source>输入新文件名：</source>
        <translation>New job name:</translation>
    </message>
    <message>
        <source>有同名文件,无法重命名！</source>
        <translation>A job of that name exists; it cannot be renamed!</translation>
    </message>
    <message>
        <source>文件已满！</source>
        <translation>The job is full!</translation>
    </message>
    <message>
        <source>已知点文件已满！</source>
        <translation>The known-point file is full!</translation>
    </message>
    <message>
        <source>删除点号%1吗？</source>
        <translation>Delete point %1?</translation>
    </message>
    <message>
        <source>删除全部已知点吗？</source>
        <translation>Delete all known points?</translation>
    </message>
    <message>
        <source>输入特征码：</source>
        <translation>Feature code:</translation>
    </message>
    <message>
        <source>特征码库已满，无法再输入!</source>
        <translation>The feature code list is full; no more can be entered!</translation>
    </message>
    <message>
        <source>删除所有特征码吗？</source>
        <translation>Delete all feature codes?</translation>
    </message>
    <message>
        <source>发现存储卡 %1。<byte value="xd"/>
<byte value="xd"/>
现在选取其中的记录区吗？</source>
        <translation>Card %1 found.<byte value="xd"/>
<byte value="xd"/>
Select its record area now?</translation>
    </message>
    <message>
        <source>发现存储卡 %1 上的记录区 %2。<byte value="xd"/>
<byte value="xd"/>
现在打开吗？</source>
        <translation>Record area %2 found on card %1.<byte value="xd"/>
<byte value="xd"/>
Open it now?</translation>
    </message>
    <message>
        <source>没有可重做的操作。</source>
        <translation>There is nothing to redo.</translation>
    </message>
    <message>
        <source>没有可撤销的操作。</source>
        <translation>There is nothing to undo.</translation>
    </message>
    <message>
        <source>记录区在最后一次记录的操作之后可能已被仪器或其他程序修改。</source>
        <translation>The record area may have been changed by the instrument or another program since the last journaled action.</translation>
    </message>
    <message>
        <source>操作日志中保存的数据不能把记录区恢复到原来的状态（日志文件已损坏，或记录区已被改动）。</source>
        <translation>The data kept in the journal cannot bring the record area back to its earlier state (the journal file is damaged, or the record area has been changed).</translation>
    </message>
</context>
<context>
    <name>rafui::Notices</name>
    <message>
        <source>读写记录区失败，请检查存储卡！</source>
        <translation>Reading or writing the record area failed; check the card!</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>记录区已满，无法再存贮数据！</source>
        <translation>The record area is full; no more data can be stored!</translation>
    </message>
    <message>
        <source>文件已满，无法存贮全部数据！</source>
        <translation>The file is full; not all the data could be stored!</translation>
    </message>
    <message>
        <source>无法写入操作日志，本次操作未写入记录区。<byte value="xd"/>
<byte value="xd"/>
请检查日志文件夹是否可写，或在设置中关闭操作日志（关闭后无法撤销）。</source>
        <translation>The journal cannot be written; this action was not written to the record area.<byte value="xd"/>
<byte value="xd"/>
Check that the journal folder is writable, or turn the journal off in the settings (then nothing can be undone).</translation>
    </message>
    <message>
        <source>记录区已被其他程序修改，已重新读取，请再操作一次。</source>
        <translation>Another program changed the record area; it has been read again. Please do the action once more.</translation>
    </message>
    <message>
        <source>记录区正被其他程序使用，请等它完成后再操作一次。</source>
        <translation>Another program is using the record area; wait until it finishes, then do the action once more.</translation>
    </message>
    <message>
        <source>存储卡处于写保护状态，不能修改记录区。</source>
        <translation>The card is write-protected; the record area cannot be changed.</translation>
    </message>
    <message>
        <source>存储卡处于写保护状态，不能修改记录区</source>
        <translation>The card is write-protected; the record area cannot be changed</translation>
    </message>
    <message>
        <source>记录区已被其他程序修改，所选的工作文件已不存在，未作改动。</source>
        <translation>Another program changed the record area: the chosen job no longer exists. Nothing was changed.</translation>
    </message>
    <message>
        <source>记录区已被其他程序修改，所选的记录已不存在，未作改动。</source>
        <translation>Another program changed the record area: the chosen record no longer exists. Nothing was changed.</translation>
    </message>
    <message>
        <source>记录区已被其他程序修改，所选的特征码已不存在，未作改动。</source>
        <translation>Another program changed the record area: the chosen feature code no longer exists. Nothing was changed.</translation>
    </message>
    <message>
        <source>记录区上有一个未完成的操作，恢复之前不能修改记录区。<byte value="xd"/>
<byte value="xd"/>
请点击“撤销”把记录区恢复到该操作之前的状态。</source>
        <translation>An action on the record area is unfinished; the record area cannot be changed until it is rolled back.<byte value="xd"/>
<byte value="xd"/>
Click &quot;Undo&quot; to restore the record area to its state before that action.</translation>
    </message>
    <message>
        <source>记录区文件</source>
        <translation>Record area file</translation>
    </message>
    <message>
        <source>输入的坐标数据超出最大范围:<byte value="xd"/>
(-999999.999m~9999999.999m)<byte value="xd"/>
请重新输入!</source>
        <translation>The coordinate entered is out of range:<byte value="xd"/>
(-999999.999m~9999999.999m)<byte value="xd"/>
Please enter it again!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>(此记录无法读取：记录区的表格与记录不符)</source>
        <translation>(this record cannot be read: the record area&apos;s tables do not match its records)</translation>
    </message>
    <message>
        <source>存储卡已被拔出，记录区已关闭。</source>
        <translation>The card was pulled out; the record area is closed.</translation>
    </message>
</context>
<context>
    <name>rafui::PointGridModel</name>
    <message>
        <source>N坐标不是数字，无法导入：请改正或清除该行</source>
        <translation>N is not a number and cannot be imported: correct or clear the row</translation>
    </message>
    <message>
        <source>E坐标不是数字，无法导入：请改正或清除该行</source>
        <translation>E is not a number and cannot be imported: correct or clear the row</translation>
    </message>
    <message>
        <source>   点    号</source>
        <translation>   Point</translation>
    </message>
    <message>
        <source>  特  征  码</source>
        <translation>  Feature code</translation>
    </message>
    <message>
        <source>含有代码页936无法表示的字符，无法导入</source>
        <translation>Holds characters that code page 936 cannot represent; cannot be imported</translation>
    </message>
</context>
<context>
    <name>rafui::PointOutputWindow</name>
    <message>
        <source>输出点坐标</source>
        <translation>Output Points</translation>
    </message>
    <message>
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另 存 为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>不能保存到记录区文件本身，请另选文件名！</source>
        <translation>The points cannot be saved into the record area file itself; choose another file name!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>含代码页的DXF文件注明代码页936，只能按代码页936保存！</source>
        <translation>A DXF file with a code page names code page 936; it can only be saved in code page 936!</translation>
    </message>
    <message>
        <source>第%1行含有代码页936无法表示的字符，无法保存！</source>
        <translation>Row %1 holds characters that code page 936 cannot represent; it cannot be saved!</translation>
    </message>
    <message>
        <source>第%1行的点号或特征码太长，无法保存！</source>
        <translation>The point name or feature code in row %1 is too long; it cannot be saved!</translation>
    </message>
    <message>
        <source>无法保存文件，原有文件保持不变！<byte value="xd"/>
</source>
        <translation>The file could not be saved; the old file is unchanged!<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>所选的不是普通文件（是文件夹或设备）。</source>
        <translation>The chosen name is not a plain file (it is a folder or a device).</translation>
    </message>
    <message>
        <source>没有在该文件夹中写入文件的权限。</source>
        <translation>You have no permission to write files in this folder.</translation>
    </message>
    <message>
        <source>该位置只读（存储卡或磁盘处于写保护状态）。</source>
        <translation>This place is read-only (the card or disk is write-protected).</translation>
    </message>
    <message>
        <source>磁盘空间不足。</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>该文件夹不存在。</source>
        <translation>This folder does not exist.</translation>
    </message>
    <message>
        <source>该文件处于写保护状态（只读），不能覆盖。</source>
        <translation>The file is write-protected (read-only) and cannot be overwritten.</translation>
    </message>
    <message>
        <source>写入文件失败。</source>
        <translation>The file could not be written.</translation>
    </message>
    <message>
        <source>代码页936</source>
        <translation>Code page 936</translation>
    </message>
    <message>
        <source>坐标转换</source>
        <translation>Transform Coordinates</translation>
    </message>
    <message>
        <source>投影、按参数文件或公共点转换要保存的坐标（记录区中的点不变）</source>
        <translation>Project or transform the coordinates to be saved, by a parameter file or from common points (the points on the card stay as they are)</translation>
    </message>
    <message>
        <source>输出点坐标 - </source>
        <translation>Output Points - </translation>
    </message>
</context>
<context>
    <name>rafui::PointPlot</name>
    <message>
        <source>滚轮缩放，拖动平移，双击全图；单击点选中其行</source>
        <translation>Wheel to zoom, drag to pan, double-click to fit; click a point to select its row</translation>
    </message>
</context>
<context>
    <name>rafui::QtPrompts</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>rafui::TextDialog</name>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
