// CONFIG.DAT, the system's settings file in the Vigilorn directory: a DOS
// text file, one setting a line, read by position. vglsetup writes it whole;
// vglinst adds lines 8 to 10 to the seven lines of the earlier version;
// vglconv makes lines 1 to 7 of the earliest form (Config.dat, five lines).
// A header of constants only: vglconv, which sits on the platform layer
// alone, takes it too.
//
// Line Setting            Content
//    1 LordPath           LORD's directory, upper-cased, no trailing backslash
//    2 penalty digits     "1", "2" or "9" alone, or the digits 3..8 in rising
//                         order; each digit selects a penalty
//    3 BbsName
//    4 SysopName
//    5 GracePeriod        "Y" or "N"; grace is on for exactly "Y"
//    6 ReservedLine       not used by the system; written as "0" when empty
//    7 WarnThreshold      experience, as typed; its digits are taken
//    8 PenalizeLowLevels  "Y" or "N"
//    9 RunInMaintenance   "Y"; only there while the option is on
//   10 ProgramDir         the Vigilorn directory, upper-cased; only with 9
//
// The earliest form: 1 LordPath, 2 a number starting the line (the penalty
// digits), 3 SysopName, 4 BbsName, 5 GracePeriod.
#pragma once

constexpr const char* kConfigFileName = "CONFIG.DAT";
// The earliest form's name, as the converter names it in its reports.
constexpr const char* kOldConfigFileName = "Config.dat";

constexpr int kLordPathLine = 1;
constexpr int kPenaltyDigitsLine = 2;
constexpr int kBbsNameLine = 3;
constexpr int kSysopNameLine = 4;
constexpr int kGracePeriodLine = 5;
constexpr int kReservedLine = 6;
constexpr int kWarnThresholdLine = 7;
constexpr int kPenalizeLowLevelsLine = 8;
constexpr int kRunInMaintenanceLine = 9;
constexpr int kProgramDirLine = 10;
