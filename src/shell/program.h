#pragma once
// What the program does between making its application object and entering the event loop:
// shared by the program and the start-up benchmark, so that the benchmark times the real start.
class QApplication;

// Names the application, applies the handheld style and shows the login screen.
void StartProgram(QApplication& app);
