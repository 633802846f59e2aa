#pragma once
// The ODBC client tuning table msysconf that Jet clients read their options from.
namespace basSQL {
// Creates msysconf with its three default rows (101 to 103).
void CreateMSysConf();
}
