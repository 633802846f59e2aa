#pragma once
// The program's start: splash window, settings, log banner, exporters, then the main window.
class frmSplash;

namespace basMisc {

// Runs the whole start. True when the main window is up and the program should run its
// message loop; false when the start was aborted or failed (the process then ends).
bool Main();

// The steps before the main window: shows the splash window, reads the settings, writes the
// banner, finds the exporters (with their log lines) and shows their count. Returns the splash
// window, or nullptr when a key press has closed it already.
frmSplash* StartBeforeMainWindow();

// The exporter walk of the start, with its log lines; the number of exporters stored.
int LoadExporters();

} // namespace basMisc
