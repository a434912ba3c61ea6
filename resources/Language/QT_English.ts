<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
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
</context>
<context>
    <name>DataLRSwitch</name>
    <message>
        <source>空</source>
        <translation>NULL</translation>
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
    <name>EQFilter</name>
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
</context>
<context>
    <name>OutEQControls</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
</TS>
