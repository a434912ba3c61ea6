<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>DelayForm</name>
    <message>
        <source>清除联调</source>
        <translation>Clear Linking</translation>
    </message>
    <message>
        <source>延时专业模式</source>
        <translation>Delay professional mode</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Uint</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
    <message>
        <source>专业延时</source>
        <translation>Professional delay</translation>
    </message>
    <message>
        <source>距离延时</source>
        <translation>Distance delay</translation>
    </message>
    <message>
        <source>并接</source>
        <translation>PBTL</translation>
    </message>
    <message>
        <source>是否清除延时联调设置？</source>
        <translation>Do you want to clear the delay link setting?</translation>
    </message>
    <message>
        <source>通道类型不能为空</source>
        <translation>Channel type cannot be empty</translation>
    </message>
</context>
<context>
    <name>SingleDelayForm</name>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>正相</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>DelayOFFDlg</name>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>DelayLinkButton</name>
    <message>
        <source>取消联调</source>
        <translation>Cancel Link</translation>
    </message>
    <message>
        <source>联调</source>
        <translation>Link</translation>
    </message>
</context>
<context>
    <name>DelayArrowWidget</name>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
</context>
<context>
    <name>SetDelayLinkForm</name>
    <message>
        <source>延时群组</source>
        <translation>Delay group</translation>
    </message>
    <message>
        <source>前声场</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>后声场</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>超低音</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>全声场</source>
        <translation>All</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>NumSpin</name>
    <message>
        <source>忽略</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q </translation>
    </message>
    <message>
        <source>EQ频率</source>
        <translation>EQ Freq </translation>
    </message>
    <message>
        <source>EQ增益</source>
        <translation>EQ gain </translation>
    </message>
    <message>
        <source>通道音量</source>
        <translation>Channel volume </translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay </translation>
    </message>
    <message>
        <source>高低通频率</source>
        <translation>HL-Freq </translation>
    </message>
    <message>
        <source>主音量</source>
        <translation>Master volume </translation>
    </message>
    <message>
        <source>混音</source>
        <translation>Mixer </translation>
    </message>
    <message>
        <source>低音相位</source>
        <translation>Bass phase</translation>
    </message>
    <message>
        <source>Pos数据错误：</source>
        <translation>Pos data error:</translation>
    </message>
    <message>
        <source>检测到数据错误！</source>
        <translation>Data error detected!</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>QMsgBox</name>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>DSP高音保护</source>
        <translation>Speaker guard</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>固件更新成功</source>
        <translation>Firmware update completed</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected! </translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failure</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>取消 </source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>保护</source>
        <translation>Guard</translation>
    </message>
    <message>
        <source>解除</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>一键静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>解除静音</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>LoadDisplayDlg</name>
    <message>
        <source>数据加载中</source>
        <translation>Data processing</translation>
    </message>
    <message>
        <source>检测时间预计1分钟，请耐心等待</source>
        <translation>Loading takes 1 minute, please wait</translation>
    </message>
</context>
<context>
    <name>QCustomProgressbar</name>
    <message>
        <source>数据处理中</source>
        <translation>Data processing</translation>
    </message>
</context>
<context>
    <name>USBTempForm</name>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
</context>
<context>
    <name>SwichGuiForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>主题切换中，请稍后</source>
        <translation>Theme switching in progress, please wait a moment</translation>
    </message>
</context>
<context>
    <name>Zentor</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>联调</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>取消联调</source>
        <translation>Unlink</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>加密</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>当前音效</source>
        <translation>Current sound effects</translation>
    </message>
    <message>
        <source>级联</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input EQ</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay&amp;Gain</translation>
    </message>
    <message>
        <source>混音</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>全局</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>主机</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>从机</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connect</translation>
    </message>
    <message>
        <source>数据已加密</source>
        <translation>Data is encrypted</translation>
    </message>
    <message>
        <source>没有左右通道可以联调!</source>
        <translation>No L/R Sync tuning!</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>通信服务进程正被占用，稍候（几秒）待进程停止后再操作</source>
        <translation>Communication service process is occupied. Please wait a few seconds until the process stops before operating</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected!</translation>
    </message>
    <message>
        <source>第%1组预置场景保存未完成，该组可能存有新旧混合的数据！</source>
        <translation>Saving to Preset %1 did not finish: the preset may hold a mix of old and new data!</translation>
    </message>
    <message>
        <source>第%1组预置场景调用未完成，设备可能存有新旧混合的数据，主输出可能已关闭！请重新连接后再次调用该组，并检查主音量是否静音。</source>
        <translation>Recalling Preset %1 did not finish: the unit may hold a mix of old and new data, and its main output may be off! Connect again, recall the preset once more and check that Master Vol is not muted.</translation>
    </message>
    <message>
        <source>场景文件加载未完成，设备可能存有新旧混合的数据，主输出可能已关闭！请重新连接后再次加载该文件，并检查主音量是否静音。</source>
        <translation>Loading the PC preset did not finish: the unit may hold a mix of old and new data, and its main output may be off! Connect again, load the file once more and check that Master Vol is not muted.</translation>
    </message>
    <message>
        <source>整机场景加载未完成，设备及其预置场景可能存有新旧混合的数据，主输出可能已关闭！请重新连接后再次加载该文件，并检查主音量是否静音。</source>
        <translation>Loading All Presets did not finish: the unit and its presets may hold a mix of old and new data, and its main output may be off! Connect again, load the file once more and check that Master Vol is not muted.</translation>
    </message>
    <message>
        <source>版本号与固件版本不匹配</source>
        <translation>Version number does not match firmware version</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>固件更新完成</source>
        <translation>Firmware update completed</translation>
    </message>
    <message>
        <source>固件更新异常，请重新尝试更新</source>
        <translation>Firmware update failed. Please retry updating</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>设备更换，软件即将重新检测</source>
        <translation>Device changed, the software will detect it again</translation>
    </message>
    <message>
        <source>Tab 1</source>
        <translation>Tab 1</translation>
    </message>
    <message>
        <source>Tab 2</source>
        <translation>Tab 2</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>监测到分辨率改变，是否重启软件以适应当前分辨率？</source>
        <translation>Detected a change in resolution, should the software be restarted to adapt to the current resolution?</translation>
    </message>
    <message>
        <source>空</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>前左高频</source>
        <translation>F/L-Tweeter</translation>
    </message>
    <message>
        <source>前左中频</source>
        <translation>F/L-Midrange</translation>
    </message>
    <message>
        <source>前左低频(3w)</source>
        <translation>F/L-Woofer(3w)</translation>
    </message>
    <message>
        <source>前左中高</source>
        <translation>F/L-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前左中低</source>
        <translation>F/L-Woofer</translation>
    </message>
    <message>
        <source>前左全频</source>
        <translation>F/L-Full</translation>
    </message>
    <message>
        <source>前右高频</source>
        <translation>F/R-Tweeter</translation>
    </message>
    <message>
        <source>前右中频</source>
        <translation>F/R-Midrange</translation>
    </message>
    <message>
        <source>前右低频(3w)</source>
        <translation>F/R-Woofer(3w)</translation>
    </message>
    <message>
        <source>前右中高</source>
        <translation>F/R-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前右中低</source>
        <translation>F/R-Woofer</translation>
    </message>
    <message>
        <source>前右全频</source>
        <translation>F/R-Full</translation>
    </message>
    <message>
        <source>后左高频</source>
        <translation>R/L-Tweeter</translation>
    </message>
    <message>
        <source>后左低频(3w)</source>
        <translation>R/L-Woofer(3w)</translation>
    </message>
    <message>
        <source>后左全频</source>
        <translation>R/L-Full</translation>
    </message>
    <message>
        <source>后右高频</source>
        <translation>R/R-Tweeter</translation>
    </message>
    <message>
        <source>后右低频(3w)</source>
        <translation>R/R-Woofer(3w)</translation>
    </message>
    <message>
        <source>后右全频</source>
        <translation>R/R-Full</translation>
    </message>
    <message>
        <source>前中置高频</source>
        <translation>F/C-Tweeter</translation>
    </message>
    <message>
        <source>前中置中频</source>
        <translation>F/C-Midrange</translation>
    </message>
    <message>
        <source>后中置高频</source>
        <translation>R/C-Tweeter</translation>
    </message>
    <message>
        <source>左超低频</source>
        <translation>L-Subwoofer</translation>
    </message>
    <message>
        <source>右超低频</source>
        <translation>R-Subwoofer</translation>
    </message>
    <message>
        <source>超低频</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>后左中频</source>
        <translation>R/L-Midrange</translation>
    </message>
    <message>
        <source>后右中频</source>
        <translation>R/R-Midrange</translation>
    </message>
    <message>
        <source>左环绕</source>
        <translation>L-Surround</translation>
    </message>
    <message>
        <source>右环绕</source>
        <translation>R-Surround</translation>
    </message>
    <message>
        <source>后中置中频</source>
        <translation>R/C-Midrange</translation>
    </message>
    <message>
        <source>后左中低</source>
        <translation>R/L-Woofer</translation>
    </message>
    <message>
        <source>后右中低</source>
        <translation>R/R-Woofer</translation>
    </message>
    <message>
        <source>前左顶置</source>
        <translation>F/L-Overhead</translation>
    </message>
    <message>
        <source>前右顶置</source>
        <translation>F/R-Overhead</translation>
    </message>
    <message>
        <source>后左顶置</source>
        <translation>R/L-Overhead</translation>
    </message>
    <message>
        <source>后右顶置</source>
        <translation>R/R-Overhead</translation>
    </message>
    <message>
        <source>左环绕高音</source>
        <translation>L-Surround T</translation>
    </message>
    <message>
        <source>右环绕高音</source>
        <translation>R-Surround T</translation>
    </message>
    <message>
        <source>左环绕中音</source>
        <translation>L-Surround M</translation>
    </message>
    <message>
        <source>右环绕中音</source>
        <translation>R-Surround M</translation>
    </message>
    <message>
        <source>前中置全频</source>
        <translation>F/C-Full</translation>
    </message>
    <message>
        <source>后中置全频</source>
        <translation>R/C-Full</translation>
    </message>
    <message>
        <source>前左低频(2w)</source>
        <translation>F/L-Woofer(2w)</translation>
    </message>
    <message>
        <source>前右低频(2w)</source>
        <translation>F/R-Woofer(2w)</translation>
    </message>
    <message>
        <source>后左低频(2w)</source>
        <translation>R/L-Woofer(2w)</translation>
    </message>
    <message>
        <source>后右低频(2w)</source>
        <translation>R/R-Woofer(2w)</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.Level</translation>
    </message>
    <message>
        <source>光纤左</source>
        <translation>Optical-L</translation>
    </message>
    <message>
        <source>光纤右</source>
        <translation>Optical-R</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC左</source>
        <translation>BLE/USBDAC-L</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC右</source>
        <translation>BLE/USBDAC-R</translation>
    </message>
    <message>
        <source>低电平左</source>
        <translation>AUX-L</translation>
    </message>
    <message>
        <source>低电平右</source>
        <translation>AUX-R</translation>
    </message>
    <message>
        <source>当前已接入多台设备，为防止固件误更新至非目标设备，请您先拔出多余设备。</source>
        <translation>Too many devices connected. Disconnect extras first to prevent firmware from updating non-target devices by mistake.</translation>
    </message>
    <message>
        <source>固件文件错误</source>
        <translation>Firmware file error</translation>
    </message>
    <message>
        <source>设备未能及时接收全部修改，部分修改未写入设备，程序即将关闭</source>
        <translation>The device did not take every change in time: some changes were not written to it. The program is closing</translation>
    </message>
    <message>
        <source>USB连接已断开，部分修改未写入设备，程序即将关闭</source>
        <translation>USB disconnected! Some changes were not written to the device. The program is closing</translation>
    </message>
</context>
<context>
    <name>DataLRSwitch</name>
    <message>
        <source>空</source>
        <translation>NULL</translation>
    </message>
</context>
<context>
    <name>EQFilter</name>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>CH_OutRoute</name>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>削波</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>正相</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>独奏</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>CH_Map_Button</name>
    <message>
        <source>高频</source>
        <translation>Tweeter</translation>
    </message>
    <message>
        <source>中频</source>
        <translation>Midrange</translation>
    </message>
    <message>
        <source>低频(3w)</source>
        <translation>Woofer(3w)</translation>
    </message>
    <message>
        <source>低频(2w)</source>
        <translation>Woofer(2w)</translation>
    </message>
    <message>
        <source>全频</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>空</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>前置</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>后置</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>中置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>顶置</source>
        <translation>Overhead</translation>
    </message>
    <message>
        <source>超低</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>环绕</source>
        <translation>Surround</translation>
    </message>
</context>
<context>
    <name>Channel_InLineDlg</name>
    <message>
        <source>高电平</source>
        <translation>Hi.level</translation>
    </message>
</context>
<context>
    <name>PresetFileBtn</name>
    <message>
        <source>加载电脑上场景文件</source>
        <translation>Load PC Preset</translation>
    </message>
    <message>
        <source>另存为电脑上场景文件</source>
        <translation>Save as PC Preset</translation>
    </message>
    <message>
        <source>加载整机场景</source>
        <translation>Load All Presets</translation>
    </message>
    <message>
        <source>保存整机场景</source>
        <translation>Save All Presets</translation>
    </message>
    <message>
        <source>保存场景成功</source>
        <translation>Save as PC Preset Success</translation>
    </message>
    <message>
        <source>另存为电脑上场景保存错误</source>
        <translation>Save as PC Preset error</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>保存整机场景成功</source>
        <translation>Save All Presets Success</translation>
    </message>
    <message>
        <source>保存整机场景错误</source>
        <translation>Save All Presets Error</translation>
    </message>
    <message>
        <source>设备无法存储文件名中的字符：%1，设备上的场景名称未改为文件名。</source>
        <translation>The unit cannot store these characters of the file name: %1. Its preset was not renamed after the file.</translation>
    </message>
    <message>
        <source>加载 机器预置场景</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>另存为 机器预置场景</source>
        <translation>Save as Machine Preset</translation>
    </message>
    <message>
        <source>删除 机器预置场景</source>
        <translation>Delete Machine Preset</translation>
    </message>
</context>
<context>
    <name>PGForm</name>
    <message>
        <source>预置音效</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>预置</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>未连接设备！</source>
        <translation>No device connected!</translation>
    </message>
    <message>
        <source>请选择操作方式</source>
        <translation>Please select an operation method</translation>
    </message>
    <message>
        <source>是否删除第</source>
        <translation>Are you sure you wan't to delete Preset </translation>
    </message>
    <message>
        <source>组预置场景？</source>
        <translation> ?</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>Device not found!</translation>
    </message>
</context>
<context>
    <name>SaveDlg</name>
    <message>
        <source>请输入场景名</source>
        <translation>Please enter the preset name</translation>
    </message>
    <message>
        <source>序号:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty! </translation>
    </message>
    <message>
        <source>设备无法存储名称中的字符：%1，请修改名称！</source>
        <translation>The unit cannot store these characters of the name: %1. Please change the name!</translation>
    </message>
    <message>
        <source>字符长度错误！</source>
        <translation>Character Length Error!</translation>
    </message>
</context>
<context>
    <name>MCUPreset_Load_Save_Dlg</name>
    <message>
        <source>预置音效</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>预置</source>
        <translation>Preset </translation>
    </message>
    <message>
        <source>未连接设备！</source>
        <translation>No device connected!</translation>
    </message>
    <message>
        <source>请选择操作方式</source>
        <translation>Please select an operation method</translation>
    </message>
    <message>
        <source>是否删除第</source>
        <translation>Are you sure you wan't to delete Preset </translation>
    </message>
    <message>
        <source>组预置场景？</source>
        <translation>preset scene?</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>No devices found!</translation>
    </message>
    <message>
        <source>加载机器预置场景</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>另存为机器预置场景</source>
        <translation>Save As Machine Preset</translation>
    </message>
    <message>
        <source>删除机器预置场景</source>
        <translation>Delete Machine Preset</translation>
    </message>
</context>
<context>
    <name>MCUPresetDlg</name>
    <message>
        <source>预置</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>OptionsMenuBtn</name>
    <message>
        <source>联调设置</source>
        <translation>Link Settings</translation>
    </message>
    <message>
        <source>音源联动音效</source>
        <translation>Audio source settings</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced Features</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>主题</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>深色主题</source>
        <translation>Dark Theme</translation>
    </message>
    <message>
        <source>灰白主题</source>
        <translation>Off-white Theme</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>确定恢复出厂设置？</source>
        <translation>Are you sure you wan't to restore the Factory settings?</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>数据已加密!</source>
        <translation>Data is encrypted!</translation>
    </message>
    <message>
        <source>DSP高音保护设置
保护选择</source>
        <translation>Tweeter guard setup
Guard select</translation>
    </message>
</context>
<context>
    <name>SetLinkDlg</name>
    <message>
        <source>联调设置</source>
        <translation>Link Settings</translation>
    </message>
    <message>
        <source>请设置需要联调的功能</source>
        <translation>Please set the functions that require link</translation>
    </message>
    <message>
        <source>通道EQ</source>
        <translation>Channel EQ</translation>
    </message>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>通道静音</source>
        <translation>Channel Mute</translation>
    </message>
    <message>
        <source>通道相位</source>
        <translation>Channel Phase</translation>
    </message>
    <message>
        <source>通道音量</source>
        <translation>Channel Volume</translation>
    </message>
    <message>
        <source>通道延时</source>
        <translation>Channel Delay</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>InputSourceDlg</name>
    <message>
        <source>主音源</source>
        <translation>Main Source</translation>
    </message>
    <message>
        <source>混音音源</source>
        <translation>Mixer Source</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.Level</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>AUX</translation>
    </message>
    <message>
        <source>光纤</source>
        <translation>Optical</translation>
    </message>
    <message>
        <source>USB-DAC</source>
        <translation>USB-DAC</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>SourcePresetDialog</name>
    <message>
        <source>音源联动音效</source>
        <translation>Audio source settings</translation>
    </message>
    <message>
        <source>音源联动音效设置</source>
        <translation>Audio source settings</translation>
    </message>
    <message>
        <source>音效联动开关（关闭软件后生效）</source>
        <translation>Sound effect linkage switch
(Take effect after closing the software)</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.Level</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>AUX</translation>
    </message>
    <message>
        <source>光纤</source>
        <translation>Optical</translation>
    </message>
    <message>
        <source>USB-DAC</source>
        <translation>USB-DAC</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>同轴</source>
        <translation>Coaxial</translation>
    </message>
    <message>
        <source>音源联动反应时间</source>
        <translation>Response time</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>预置</source>
        <translation>Preset</translation>
    </message>
</context>
<context>
    <name>AdvDlg</name>
    <message>
        <source>高级</source>
        <translation>Advanced Features</translation>
    </message>
    <message>
        <source>噪声门限设置</source>
        <translation>Input noise threshold set</translation>
    </message>
    <message>
        <source>主音源衰减量</source>
        <translation>Main Source Attenuation</translation>
    </message>
    <message>
        <source>主页和全局Q值统一</source>
        <translation>Home and Global Q value</translation>
    </message>
    <message>
        <source>输入Q值统一</source>
        <translation>Input EQ Q Value</translation>
    </message>
    <message>
        <source>开机延时</source>
        <translation>Turn ON Delay</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Turn OFF Delay</translation>
    </message>
    <message>
        <source>噪声门开关</source>
        <translation>Noise Gate</translation>
    </message>
    <message>
        <source>温度保护开关</source>
        <translation>Temperature Protection</translation>
    </message>
    <message>
        <source>秒</source>
        <translation> sec.</translation>
    </message>
</context>
<context>
    <name>EncryPwd_Dlg</name>
    <message>
        <source>加密</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Decryption</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password：</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>密码不能为空</source>
        <translation>Password cannot be blank</translation>
    </message>
    <message>
        <source>请输入六位密码</source>
        <translation>Create a 6-Digit Password</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>清空数据将把所有通道恢复为默认参数，是否继续？</source>
        <translation>Clearing the data returns every channel to its defaults. Continue?</translation>
    </message>
</context>
<context>
    <name>ResetDialog</name>
    <message>
        <source>重置设备参数</source>
        <translation>Reset device parameters</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>重置输出EQ</source>
        <translation>Reset output EQ</translation>
    </message>
    <message>
        <source>重置输出高低通</source>
        <translation>Reset output H.P.F.</translation>
    </message>
    <message>
        <source>重置输出通道音量</source>
        <translation>Reset output channel gain</translation>
    </message>
    <message>
        <source>重置输出延时</source>
        <translation>Reset output delay</translation>
    </message>
    <message>
        <source>重置输出相位</source>
        <translation>Reset output phase</translation>
    </message>
    <message>
        <source>重置混音</source>
        <translation>Reset mixer</translation>
    </message>
    <message>
        <source>重置联调</source>
        <translation>Reset linked</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DefaultSourceDlg</name>
    <message>
        <source>开机默认音源</source>
        <translation>Boot default source</translation>
    </message>
    <message>
        <source>模拟</source>
        <translation>Analog</translation>
    </message>
    <message>
        <source>播放器</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>请选择开机默认音源：</source>
        <translation>Please select the default source for powering up:</translation>
    </message>
</context>
<context>
    <name>ZoneDlg</name>
    <message>
        <source>音区开关</source>
        <translation>Zone switch</translation>
    </message>
</context>
<context>
    <name>AMPDialog</name>
    <message>
        <source>内置功放</source>
        <translation>Built-in AMP</translation>
    </message>
    <message>
        <source>功放开关</source>
        <translation>Amplifier switch</translation>
    </message>
</context>
<context>
    <name>OptionMenuDlg</name>
    <message>
        <source>加载电脑上场景文件(O)</source>
        <translation>Load PC Presets File(O)</translation>
    </message>
    <message>
        <source>另存为电脑上场景文件(S)</source>
        <translation>Save As PC Presets File(S)</translation>
    </message>
    <message>
        <source>加载整机场景</source>
        <translation>Load All Presets</translation>
    </message>
    <message>
        <source>保存整机场景</source>
        <translation>Save All Presets</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced Features</translation>
    </message>
    <message>
        <source>重置设备参数</source>
        <translation>Reset device parameters</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>帮助(F)</source>
        <translation>Help(F)</translation>
    </message>
    <message>
        <source>关于(A)</source>
        <translation>About(A)</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>打开电脑上的场景文件</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>另存为电脑上的场景文件</source>
        <translation>Save As Machine Preset</translation>
    </message>
    <message>
        <source>打开电脑上整机场景</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>保存场景成功！</source>
        <translation>Save As Machine Preset Success!</translation>
    </message>
    <message>
        <source>另存为电脑上场景保存错误！</source>
        <translation>Save As Machine Preset error!</translation>
    </message>
    <message>
        <source>保存整机场景成功！</source>
        <translation>Save All Presets Success!</translation>
    </message>
    <message>
        <source>保存整机场景错误！</source>
        <translation>Save All Presets Error!</translation>
    </message>
    <message>
        <source>没有发现帮助文件!</source>
        <translation>Not find help file!</translation>
    </message>
    <message>
        <source>是否恢复出厂设置？</source>
        <translation>Are factory settings restored?</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>No devices found!</translation>
    </message>
</context>
<context>
    <name>UpgradeDlg</name>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>请选择固件文件</source>
        <translation>Please select the firmware file</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>没有固件文件打开</source>
        <translation>No firmware file opened</translation>
    </message>
</context>
<context>
    <name>UpgradeProcessDlg</name>
    <message>
        <source>固件升级中，请勿关闭！</source>
        <translation>Do not close during firmware upgrade!</translation>
    </message>
    <message>
        <source>固件升级中，请勿关闭</source>
        <translation>Do not close during firmware upgrade</translation>
    </message>
    <message>
        <source>固件升级中，当前进度：%1</source>
        <translation>Firmware is being updated : %1</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>本机ID码：</source>
        <translation>Local ID code:</translation>
    </message>
    <message>
        <source>软件版本：</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>设备版本：</source>
        <translation>Device version:</translation>
    </message>
    <message>
        <source>标识ID：</source>
        <translation>Identification ID:</translation>
    </message>
    <message>
        <source>软件更新</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>固件在线更新</source>
        <translation>Online Firmware</translation>
    </message>
    <message>
        <source>固件本地更新</source>
        <translation>Local Firmware</translation>
    </message>
</context>
<context>
    <name>DataCommunication</name>
    <message>
        <source>连接Usb</source>
        <translation>Connecting USB</translation>
    </message>
    <message>
        <source>擦除中...</source>
        <translation>Erasing...</translation>
    </message>
</context>
<context>
    <name>HLP_Dlg</name>
    <message>
        <source>宁克-锐</source>
        <translation>Link-Riley</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butterworth</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>频率：</source>
        <translation>Freq:</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>斜率：</source>
        <translation>Slope:</translation>
    </message>
    <message>
        <source>空</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>EQForm</name>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>HPF</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>LPF</translation>
    </message>
    <message>
        <source>重置EQ</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>恢复EQ</source>
        <translation>Restore EQ</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>图示均衡</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>Bypass EQ</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>并接</source>
        <translation>PBTL</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q Value</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>Allpass</source>
        <translation>Allpass</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>确定转为图示均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to G.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>确定转为参量均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to P.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>确定重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you wan't to continue？</translation>
    </message>
    <message>
        <source>确定直通所有均衡?</source>
        <translation>Are you sure you wan't to Bypass all EQ?</translation>
    </message>
    <message>
        <source>确定恢复所有均衡?</source>
        <translation>Are you sure you wan't to Restore all EQ?</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>输出配置清空或恢复默认</source>
        <translation>The output map emptied or restore default</translation>
    </message>
    <message>
        <source>通道类型不能为空</source>
        <translation>Channel type cannot be empty</translation>
    </message>
</context>
<context>
    <name>SenForm</name>
    <message>
        <source>4V</source>
        <translation>4V</translation>
    </message>
    <message>
        <source>8V</source>
        <translation>8V</translation>
    </message>
    <message>
        <source>16V</source>
        <translation>16V</translation>
    </message>
    <message>
        <source>30V</source>
        <translation>30V</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>XOverDlg</name>
    <message>
        <source>X-Over分频数据</source>
        <translation>X-Over data</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>CH</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>高通频率(Hz)</source>
        <translation>H.P.F. Freq.(Hz)</translation>
    </message>
    <message>
        <source>高通斜率(dB/Oct)</source>
        <translation>H.P.F. Slope(dB/Oct)</translation>
    </message>
    <message>
        <source>低通频率(Hz)</source>
        <translation>L.P.F. Freq.(Hz)</translation>
    </message>
    <message>
        <source>低通斜率(dB/Oct)</source>
        <translation>L.P.F. Slope(dB/Oct)</translation>
    </message>
    <message>
        <source>音量(dB)</source>
        <translation>Vol(dB)</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>正相</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
</context>
<context>
    <name>OutEQControls</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>SetLinkButton</name>
    <message>
        <source>联调 </source>
        <translation>Link</translation>
    </message>
    <message>
        <source>取消联调</source>
        <translation>Cancel Link</translation>
    </message>
</context>
<context>
    <name>FreeLinkButton</name>
    <message>
        <source>联调 </source>
        <translation>Link</translation>
    </message>
    <message>
        <source>取消联调</source>
        <translation>Cancel Link</translation>
    </message>
</context>
<context>
    <name>Msg_LinkCH_Dlg</name>
    <message>
        <source>联调</source>
        <translation>L/R Sync tuning</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请选择联调方式</source>
        <translation>Please select tuning mode</translation>
    </message>
    <message>
        <source>通道EQ/音量从左到右复制</source>
        <translation>Copy EQ / Vol(dB) from left to right</translation>
    </message>
    <message>
        <source>通道EQ/音量从右到左复制</source>
        <translation>Copy EQ / Vol(dB) from right to left</translation>
    </message>
</context>
<context>
    <name>SingleAdvanceForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>高低架</source>
        <translation>Shelf</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>滤波器</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>高架</source>
        <translation>High</translation>
    </message>
    <message>
        <source>低架</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>一阶</source>
        <translation>First</translation>
    </message>
    <message>
        <source>二阶</source>
        <translation>Two</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>AdvancedForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>SensitivityForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>SensitivityDialog</name>
    <message>
        <source>压限器</source>
        <translation>Limiter</translation>
    </message>
    <message>
        <source>灵敏度设置</source>
        <translation>Sensitivity setting</translation>
    </message>
</context>
<context>
    <name>CH_InRoute</name>
    <message>
        <source>削波</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>正相</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.level</translation>
    </message>
</context>
<context>
    <name>InputEQForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q Value</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>重置EQ</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>恢复EQ</source>
        <translation>Restore EQ</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>图示均衡</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>Bypass EQ</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>确定直通所有均衡?</source>
        <translation>Are you sure you wan't to Bypass all EQ?</translation>
    </message>
    <message>
        <source>确定恢复所有均衡?</source>
        <translation>Are you sure you wan't to Restore all EQ?</translation>
    </message>
    <message>
        <source>确定重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you wan't to continue？</translation>
    </message>
    <message>
        <source>确定转为图示均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to G.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>确定转为参量均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to P.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>InEQControls</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>MainGain_Dlg</name>
    <message>
        <source>主音量</source>
        <translation>Master Vol</translation>
    </message>
    <message>
        <source>超低音量</source>
        <translation>Sub Vol</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>MaingainForm</name>
    <message>
        <source>主音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>MixInputDlg</name>
    <message>
        <source>合频设置</source>
        <translation>Input Mix setting</translation>
    </message>
    <message>
        <source>低电平1</source>
        <translation>AUX 1</translation>
    </message>
    <message>
        <source>低电平2</source>
        <translation>AUX 2</translation>
    </message>
    <message>
        <source>低电平3</source>
        <translation>AUX 3</translation>
    </message>
    <message>
        <source>低电平4</source>
        <translation>AUX 4</translation>
    </message>
    <message>
        <source>高电平5</source>
        <translation>Hi.Level 5</translation>
    </message>
    <message>
        <source>高电平6</source>
        <translation>Hi.Level 6</translation>
    </message>
    <message>
        <source>蓝牙左</source>
        <translation>BT-L</translation>
    </message>
    <message>
        <source>蓝牙右</source>
        <translation>BT-R</translation>
    </message>
</context>
<context>
    <name>ClipForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>削波</source>
        <translation>Clip</translation>
    </message>
</context>
<context>
    <name>MixerForm</name>
    <message>
        <source>输入增益向导</source>
        <translation>Source Input Off/On</translation>
    </message>
    <message>
        <source>合频通道</source>
        <translation>Mixer Ch</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>High Level Input </translation>
    </message>
    <message>
        <source>光纤左</source>
        <translation>Optical Input-L</translation>
    </message>
    <message>
        <source>光纤右</source>
        <translation>Optical Input-R</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC左</source>
        <translation>BLE/USBDAC Input-L</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC右</source>
        <translation>BLE/USBDAC Input-R</translation>
    </message>
    <message>
        <source>低电平左</source>
        <translation>AUX Input-L</translation>
    </message>
    <message>
        <source>低电平右</source>
        <translation>AUX Input-R</translation>
    </message>
</context>
<context>
    <name>MixRouteWidget</name>
    <message>
        <source>合频通道</source>
        <translation>Mixer Ch</translation>
    </message>
    <message>
        <source>削波</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.Level Input </translation>
    </message>
    <message>
        <source>低电平左</source>
        <translation>AUX Input-L</translation>
    </message>
    <message>
        <source>低电平右</source>
        <translation>AUX Input-R</translation>
    </message>
    <message>
        <source>光纤左</source>
        <translation>Optical Input-L</translation>
    </message>
    <message>
        <source>光纤右</source>
        <translation>Optical Input-R</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC左</source>
        <translation>BLE/USBDAC Input-L</translation>
    </message>
    <message>
        <source>蓝牙/USBDAC右</source>
        <translation>BLE/USBDAC Input-R</translation>
    </message>
</context>
<context>
    <name>MixControl</name>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
</context>
<context>
    <name>EQGlobalForm</name>
    <message>
        <source>重置EQ</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>恢复EQ</source>
        <translation>Restore EQ</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>图示均衡</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>Bypass EQ</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q Value</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>确定转为图示均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to G.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>确定转为参量均衡？
（所有设置将会丢失）</source>
        <translation>Are you sure you wan't to switch
to P.EQ? (All settings will be lost)</translation>
    </message>
    <message>
        <source>确定重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you wan't to continue？</translation>
    </message>
    <message>
        <source>确定直通所有均衡?</source>
        <translation>Are you sure you wan't to Bypass all EQ?</translation>
    </message>
    <message>
        <source>确定恢复所有均衡?</source>
        <translation>Are you sure you wan't to Restore all EQ?</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>削波</source>
        <translation>Clip</translation>
    </message>
</context>
</TS>
