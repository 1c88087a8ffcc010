// The headers nearly every source of the shell and the work screens reads, and every test,
// compiled once per build (CMake's precompiled header): Qt's widgets, what the core's header
// holds, and the standard library. Only headers that change with a Qt or compiler update belong
// here.
#include "precompiled_core.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
