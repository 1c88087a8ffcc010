#pragma once
// The main menu and the five work-area menus: lists of buttons, each preceded by a short code.
#include <QList>
#include <QString>

#include "shell/screen.h"

struct TMenuEntry {
  QString code;     // "M07"
  QString button;   // "btnInvTranLotChangeStock"
  QString caption;  // English caption, the key of its translation
  // What it opens: the class of a work screen ("TFrmInvTranLotChangeStock"), the form name of a
  // menu ("FrmMainInv"), or nothing (empty: the entry tells it is not available yet).
  QString opens;
  QString category;  // the category a work screen is opened with; empty for a menu
  // Opens a new instance of the work screen with a category; null for a menu or nothing.
  TForm* (*openScreen)(const QString& category) = nullptr;
};

struct TMenuLayout {
  QString formName;  // "FrmMainInv"
  QString title;     // header hint
  bool hasHome;
  QList<TMenuEntry> entries;
};

// Every menu, the main menu first (shell/menu_table.cpp, the one place that knows the work screens).
const QList<TMenuLayout>& MenuTable();

class TFrmMenu : public TScreen {
  Q_OBJECT
 public:
  explicit TFrmMenu(const TMenuLayout& layout);
  QPushButton* btnBack;
  QPushButton* btnHome = nullptr;
  // The row of an entry (code label and button), by button name.
  QWidget* EntryRow(const QString& button) const;

 protected:
  QVBoxLayout* FRows;
  void FormActivate() override;
};

class TFrmMenuMain : public TFrmMenu {
  Q_OBJECT
 public:
  TFrmMenuMain();
  QLabel* lblUser;

 protected:
  void FormActivate() override;
};

// Opens the menu of that form name (a new instance each time).
TFrmMenu* OpenMenu(const QString& formName);

// The users who may see "Other Outbound" on the shipment menu: the optional settings key
// "PDA"/"OTHER_OUTBOUND_USERS" (ids separated by commas), else the plant's two default ids.
QStringList OtherOutboundUsers();
