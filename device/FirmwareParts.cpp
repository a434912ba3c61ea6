#include "device/FirmwareParts.h"

ByteQueue g_firmwareByAddress;
ByteQueue g_firmwareTarget00;
ByteQueue g_firmwareTarget04;
ByteQueue g_firmwareTarget10;
quint8 g_mcuChecksum = 0;
quint8 g_panChecksum = 0;
quint8 g_a2bChecksum = 0;
quint32 g_dspAddress = 0;
quint8 g_upgradeOptionByte = 0;
int g_upgradeMode = 0;
