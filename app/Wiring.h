#pragma once

class TDM;
class TMainF;

// Connects the main window's actions and start-up to the windows of every part of the program.
void WireMainWindow(TMainF& window, TDM& dm);
