#pragma once
// KxUtils: the settings store and system-facts class shared by every deliverable. One shared
// instance serves the whole process (KxUtils::instance()); private instances behave the same,
// since the class keeps no state between calls. No member throws: a failure of the machine or
// of the registry gives the member's empty, default or "Not Found" answer.
//
//   auto& kx = KxUtils::instance();
//   QString dir = kx.RegRead(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", "Last Dir", "");
//   for (int i = 0; (name = kx.RegGetSubkey(KxUtils::HKEY_CLASSES_ROOT, "", i)) != KxUtils::NotFound; ++i) ...
#include "OstrelExport.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class OSTREL_EXPORT KxUtils {
public:
    // The marker the registry readers answer for anything missing or unreadable.
    static inline const QString NotFound = QStringLiteral("Not Found");

    enum RegHives : quint32 {
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
        HKEY_USERS = 0x80000003u,
        HKEY_PERFORMANCE_DATA = 0x80000004u,
        HKEY_CURRENT_CONFIG = 0x80000005u,
        HKEY_DYN_DATA = 0x80000006u,
    };

    // Value types for RegWrite, numbered by the registry's type codes (there is no code 5).
    enum InTypes : quint32 {
        ValNull = 0,
        ValString = 1,
        ValXString = 2,
        ValBinary = 3,
        ValDWord = 4,
        ValLink = 6,
        ValMultiString = 7,
        ValResList = 8,
    };

    enum DataType : qint32 { vdtNumeric = 1, vdtDate = 2, vdtInteger = 3 };
    enum ExitType : qint32 { exLogoff = 1, exShutdown = 2, exReboot = 3 };

    struct ProcessList {
        qint32 PID = 0;   // the window's handle
        QString Name;     // the window's title
    };
    struct CPUInfo {
        QString Speed, Identifier, VendorID, MMXIdentifier;
    };
    struct DiskInfo {
        QVariant SizeTotalRaw, SizeTotalVal;
        QString SizeTotalUnit;
        QVariant SizeFreeRaw, SizeFreeVal;
        QString SizeFreeUnit, VolumeType, VolumeName;
        qint32 VolumeSerial = 0;
        QString FileSystemType;
        qint32 MaxFileNameLength = 0;
        QString RootPath;
    };
    struct OSInfo {
        QString Platform, Version, Build, Info, RegName, RegCompany, ProductID, ProductKey;
    };
    struct MemoryInfo {
        QString TotalPhysical, AvailablePhysical, TotalPageFile, AvailablePageFile, TotalVirtual, AvailableVirtual;
    };
    struct SystemInfo {
        QString Architecture, BiosVendor, BiosDate, BiosVersion;
    };

    // The process's shared instance, created at the first call.
    static KxUtils& instance();
    KxUtils();
    ~KxUtils();
    KxUtils(const KxUtils&) = delete;
    KxUtils& operator=(const KxUtils&) = delete;

    // Members in binding order.
    QVariant IniRead(const QString& iniFile, const QString& Section, const QString& Setting, const QString& Default) const;
    qint16 IniWrite(const QString& iniFile, const QString& Section, const QString& Setting, const QString& Value) const;
    QString WinIPAddress() const;
    QString ResolveIPAddress(const QString& Hostname) const;
    QString WinHostName() const;
    QString WinDomainName() const;
    QString WinUserName() const;
    bool Validate(const QString& DataStr, DataType DataType, bool Message) const;
    qint16 ExitWindows(ExitType Method, bool ForceExit) const;
    QString WinVer() const;
    QString WinBuild() const;
    QString WinName() const;
    QString WinInfo() const;
    QStringList GetSoftwareList() const;
    QList<ProcessList> GetProcessList(qint32 hWnd) const;
    qint16 KillProcess(qint32 TargetHwnd) const;
    QString RegRead(RegHives Hive, const QString& Section, const QString& Key, const QVariant& Default = QVariant()) const;
    void RegWrite(RegHives Hive, const QString& Section, const QString& Key, InTypes ValType, const QVariant& Value) const;
    QString RegGetSubkey(RegHives Hive, const QString& Section, qint32 Idx) const;
    // {type code (qint32), name, data as RegRead gives it}; past the end {0, "", "Not Found"}.
    QVariantList RegReadAll(RegHives Hive, const QString& Section, qint32 Idx) const;
    QString RegDelSubkey(RegHives Hive, const QString& Section) const;
    QString RegDelValue(RegHives Hive, const QString& Section, const QString& Key) const;
    DiskInfo GetDiskInfo(const QString& DriveLetter) const;
    QList<CPUInfo> GetCPUInfo() const;
    OSInfo GetOSInfo() const;
    MemoryInfo GetMemoryInfo() const;
    SystemInfo GetSystemInfo() const;
    QString Encrypt(const QString& szText, const QString& szPassword) const;
    QString Decrypt(const QString& szText, const QString& szPassword) const;

    // Where ExitWindows sends its request code (0 log off, 1 shut down, 2 restart, +4 force).
    // The handler answers whether the request was accepted. The default refuses every
    // request: this build never ends the session or stops the machine on its own.
    using ExitRequestHandler = std::function<bool(int code)>;
    static void setExitRequestHandler(ExitRequestHandler handler);
};
