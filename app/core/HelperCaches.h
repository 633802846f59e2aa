#pragma once
// The table and sequence caches of the helper set (row counts, sequence state), refreshed on
// demand, and the Advanced menu's two refresh commands.
namespace basSQL {

void Update_TableCache();
void Update_SequenceCache();

// The bodies of frmMain's mnuAdvancedTable_Click and mnuAdvancedSequence_Click.
void mnuAdvancedTable_Click();
void mnuAdvancedSequence_Click();

} // namespace basSQL
