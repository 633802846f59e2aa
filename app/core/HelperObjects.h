#pragma once
// Keeping the helper set current in the connected database: the check that creates, repairs
// and migrates it at every logon, the superuser guard, the drop, and the bodies of the
// Advanced menu's two commands for them.
#include <QString>

namespace basSQL {

// Brings the set up to the helper version; a user who is not a superuser facing work to do
// (or a helper object that a superuser does not own) leaves gAbort at -1.
void Chk_HelperObjects();
// True for a superuser; otherwise sets gAbort to -1 and says so.
bool SuperuserChk();
// Drops the set, ignoring every error; with `all` the descriptions and legacy tables too.
void Drop_HelperObjects(bool all);

// The Advanced menu's "&Create missing Corvane Server Side Objects" and
// "&Drop all Corvane Server Side Objects" (frmMain's mnuAdvancedCreateAll_Click and
// mnuAdvancedDropAll_Click call these).
void mnuAdvancedCreateAll_Click();
void mnuAdvancedDropAll_Click();

// The numeric value of a version text: its leading number ("2abc" is 2, "abc" and "" are 0).
double VersionValue(const QString& text);

} // namespace basSQL
