#pragma once
// Dialog keys for windows that live as MDI children (a QDialog's own handling does not reach
// them): Enter presses the window's default button when no input took the key, and Escape
// closes the window the way its close box does.
class QPushButton;
class QWidget;

namespace forms {

// Marks `defaultButton` as the default (may be nullptr: Escape only) and watches `window`'s
// keys from then on.
void SetDialogKeys(QWidget* window, QPushButton* defaultButton);

} // namespace forms
