#include "shell/menus.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include "shell/caption_pass.h"
#include "core/ini_file.h"
#include "shell/screen_registry.h"

namespace {
const QString kShipmentMenu = QStringLiteral("FrmMainShp");
const QString kOtherOutboundButton = QStringLiteral("btnInvTranLotEtcOut");
const QStringList kDefaultOtherOutboundUsers = {QStringLiteral("6020000001"), QStringLiteral("1")};
constexpr int kCodeWidth = 45;
constexpr int kRowHeight = 47;
}  // namespace

const QList<TMenuLayout>& MenuTable() {
  static const QList<TMenuLayout> menus = {
      {"FrmMenuMain", "Menu-Main", false,
       {{"A01", "btnMainInv", "Material Management", "FrmMainInv", ""},
        {"A02", "btnMainQcm", "Quality Management", "FrmMainQcm", ""},
        {"A03", "btnMainShp", "Shipment Management", "FrmMainShp", ""},
        {"A04", "btnMainRas", "Mold Management", "FrmMainRas", ""},
        {"A05", "btnMainWip", "Process Management", "FrmMainWip", ""}}},
      {"FrmMainInv", "Material Management", true,
       {{"M01", "btnInvTranPalletCreate", "Create Pallet", "TFrmInvTranPalletCreate", "INV"},
        {"M02", "btnInvTranPalletMaint", "Add Pallet Box", "TFrmInvTranPalletMaint", "INV"},
        {"M03", "btnInvTranPalletDeleteItem", "Remove Pallet Box", "TFrmInvTranPalletDeleteItem", "INV"},
        {"M04", "btnInvViewStock", "Check Inventory", "TFrmInvViewStock", "INV"},
        {"M05", "btnWipViewLotStatus", "Lot Status Inquiry", "TFrmWipViewLotStatus", "INV"},
        {"M06", "btnInvTranLotChangeLocation", "Register Rack Location", "TFrmInvTranLotChangeLocation", "INV"},
        {"M07", "btnInvTranLotChangeStock", "Warehouse Move", "TFrmInvTranLotChangeStock", "INV"},
        {"M08", "btnInvTranStockLotConfirm", "Count Inventory", "TFrmInvTranStockLotConfirm", "INV"},
        {"M09", "btnInvTranInventoryIn", "Inbound Registration", "TFrmInvTranInventoryIn", "INV"},
        {"M10", "btnWipTranChangeLocationProdOper", "Inbound Semi-finished", "TFrmWipTranChangeLocationProdOper", "INV"},
        {"M11", "btnInvTranLotTransferList", "Dispensing Materials", "TFrmInvTranLotTransferList", "INV"},
        {"M12", "btnInvTranLotEtcOut", "Other Outbound", "TFrmInvTranLotEtcOut", "INV"},
        {"M13", "btnInvTranInventoryReturnByOrder", "Cancel Material", "TFrmInvTranInventoryReturnByOrder", "INV"},
        {"M14", "btnWipViewPalletStatus", "Pallet Status Inquiry", "TFrmWipViewPalletStatus", "INV"}}},
      {"FrmMainQcm", "Quality Management", true,
       {{"Q01", "btnInvTranIqcSampleLot", "Lot designation for IQC (INV)", "TFrmInvTranIqcSampleLot", "INV"},
        {"Q02", "btnShpTranIqcSampleLot", "Lot designation for IQC (SHP)", "TFrmInvTranIqcSampleLot", "SHP"}}},
      {"FrmMainShp", "Shipment Management", true,
       {{"S01", "btnWipViewSalesOrderList", "Lot Picking List", "TFrmWipViewSalesOrderList", "SHP"},
        {"S02", "btnInvTranPalletCreate", "Create Pallet", "TFrmInvTranPalletCreate", "SHP"},
        {"S03", "btnInvTranPalletMaint", "Add Pallet Box", "TFrmInvTranPalletMaint", "SHP"},
        {"S04", "btnInvTranPalletDeleteItem", "Remove Pallet Box", "TFrmInvTranPalletDeleteItem", "SHP"},
        {"S05", "btnWipLabelCheck", "Check label items", "TFrmWipLabelCheck", "SHP"},
        {"S06", "btnInvViewStock", "Check Inventory", "TFrmInvViewStock", "SHP"},
        {"S07", "btnWipViewLotStatus", "Lot Status Inquiry", "TFrmWipViewLotStatus", "SHP"},
        {"S08", "btnInvTranLotChangeLocation", "Register Rack Location", "TFrmInvTranLotChangeLocation", "SHP"},
        {"S09", "btnInvTranLotChangeStock", "Warehouse Move", "TFrmInvTranLotChangeStock", "SHP"},
        {"S10", "btnInvTranStockLotConfirm", "Count Inventory", "TFrmInvTranStockLotConfirm", "SHP"},
        {"S11", "btnInvTranInventoryIn", "Inbound Registration", "TFrmInvTranInventoryIn", "SHP"},
        {"S12", "btnWipTranChangeLocationShipOper", "Product Inbound", "TFrmWipTranChangeLocationShipOper", "SHP"},
        {"S13", "btnInvTranLotEtcOut", "Other Outbound", "TFrmInvTranLotEtcOut", "SHP"},
        {"S14", "btnWipViewPalletStatus", "Pallet Status Inquiry", "TFrmWipViewPalletStatus", "SHP"}}},
      {"FrmMainRas", "Mold Management", true,
       {{"R01", "btnRasMoldCoreChange", "Mold Replacement", "TFrmRasMoldCoreChange", "RAS"},
        {"R02", "btnRasMoldIn", "Mold Inbound", "TFrmRasMoldIn", "RAS"},
        {"R03", "btnRasMoldOut", "Mold Outbound", "TFrmRasMoldOut", "RAS"}}},
      {"FrmMainWip", "Process Management", true,
       {{"P01", "btnInvTranLotOutConfirm", "Confirmation of Material issue", "TFrmInvTranLotOutConfirm", "WIP"},
        {"P02", "btnInvTranLotReturn", "Return Material", "TFrmInvTranLotReturn", "WIP"},
        {"P03", "btnWipTranLotEtcOut", "Other Outbound", "", "WIP"}}},
  };
  return menus;
}

TFrmMenu::TFrmMenu(const TMenuLayout& layout) : TScreen(layout.formName, layout.title) {
  btnBack = AddBackButton();
  if (layout.hasHome)
    btnHome = AddHomeButton(QStringLiteral("FrmMenuMain"));
  else
    AddHeaderFiller();

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("VertScrollBox1"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  FRows = new QVBoxLayout(list);
  FRows->setContentsMargins(0, 10, 0, 0);
  FRows->setSpacing(4);
  for (const TMenuEntry& entry : layout.entries) {
    auto* row = new QWidget(list);
    row->setObjectName(QStringLiteral("row") + entry.code);
    row->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* code = new QLabel(entry.code, row);
    code->setFixedWidth(kCodeWidth);
    code->setAlignment(Qt::AlignCenter);
    auto* button = new QPushButton(entry.caption, row);
    button->setObjectName(entry.button);
    button->setProperty("menuEntry", true);
    button->setMinimumHeight(kRowHeight - 6);
    SetHint(button, entry.caption);
    layout->addWidget(code);
    layout->addWidget(button, 1);
    FRows->addWidget(row);
    connect(button, &QPushButton::clicked, this, [entry] {
      const bool opened = entry.category.isEmpty() ? OpenMenu(entry.opens) != nullptr
                                                   : OpenScreen(entry.opens, entry.category) != nullptr;
      if (!opened) Dialogs().ShowMessage(InfoMessage(QStringLiteral("NotAvailableYet")));
    });
  }
  FRows->addStretch(1);
  scroll->setWidget(list);
  layContent->addWidget(scroll);
}

QWidget* TFrmMenu::EntryRow(const QString& button) const {
  auto* found = findChild<QPushButton*>(button);
  return found ? found->parentWidget() : nullptr;
}

void TFrmMenu::FormActivate() {
  TScreen::FormActivate();
  if (objectName() == kShipmentMenu) EntryRow(kOtherOutboundButton)->setVisible(OtherOutboundUsers().contains(G_USER_ID));
}

TFrmMenuMain::TFrmMenuMain() : TFrmMenu(MenuTable().first()) {
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("User"), this);
  caption->setObjectName(QStringLiteral("lblCaptionUser"));
  SetHint(caption, QStringLiteral("User"));
  caption->setFixedWidth(kCodeWidth * 2);
  lblUser = new QLabel(this);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  row->addWidget(caption);
  row->addWidget(lblUser, 1);
  layContent->insertLayout(0, row);
}

void TFrmMenuMain::FormActivate() {
  TFrmMenu::FormActivate();
  lblUser->setText(G_PDA_USER_NAME);
}

TFrmMenu* OpenMenu(const QString& formName) {
  if (formName == MenuTable().first().formName) return TForm::Open<TFrmMenuMain>();
  for (const TMenuLayout& layout : MenuTable())
    if (layout.formName == formName) return TForm::Open<TFrmMenu>(layout);
  return nullptr;
}

QStringList OtherOutboundUsers() {
  QStringList users;
  try {
    const QString listed = TIniFile::Read(G_SETTING_FILE).Value(QStringLiteral("PDA"), QStringLiteral("OTHER_OUTBOUND_USERS")).value_or(QString());
    for (const QString& id : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!id.trimmed().isEmpty()) users << id.trimmed();
  } catch (const TFailure&) {
    // An unreadable file leaves the defaults.
  }
  return users.isEmpty() ? kDefaultOtherOutboundUsers : users;
}
