#pragma once
// Flat command buttons that read as buttons and that a keyboard user can see and press.

class QPushButton;

namespace kelvarin::ui {

/// `bouton` takes the focus with Tab, shows it with a frame, lights up under the mouse and is
/// pressed by Space or Enter when focused; its bold caption and colours stay as they were.
void rend_accessible(QPushButton& bouton);

} // namespace kelvarin::ui
