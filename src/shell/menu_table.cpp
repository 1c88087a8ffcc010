// The menus' entries. A work-screen entry names the class it opens, so a misspelt screen is a
// build error, never an entry that tells the worker "not available yet". This is the one file of
// the shell that knows the work screens.
#include "screens/material/frm_inv_tran_inventory_in.h"
#include "screens/material/frm_inv_tran_inventory_return_by_order.h"
#include "screens/material/frm_inv_tran_lot_change_location.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "screens/material/frm_inv_tran_lot_etc_out.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/material/frm_inv_tran_pallet_create.h"
#include "screens/material/frm_inv_tran_pallet_delete_item.h"
#include "screens/material/frm_inv_tran_pallet_maint.h"
#include "screens/material/frm_inv_tran_stock_lot_confirm.h"
#include "screens/material/frm_wip_view_pallet_status.h"
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "screens/production/frm_inv_tran_lot_return.h"
#include "screens/production/frm_inv_view_stock.h"
#include "screens/production/frm_ras_mold_core_change.h"
#include "screens/production/frm_ras_mold_in.h"
#include "screens/production/frm_ras_mold_out.h"
#include "screens/production/frm_wip_label_check.h"
#include "screens/production/frm_wip_tran_change_location_prod_oper.h"
#include "screens/production/frm_wip_tran_change_location_ship_oper.h"
#include "screens/production/frm_wip_view_lot_status.h"
#include "screens/production/frm_wip_view_sales_order_list.h"
#include "shell/menus.h"

namespace {
// An entry that opens a new instance of the work screen TScreenClass with the category.
template <class TScreenClass>
TMenuEntry Screen(const char* code, const char* button, const char* caption, const char* category) {
  // Without Q_OBJECT the class would still compile, but staticMetaObject would be the one
  // inherited from its base class. The entry would then carry the base's name as its form name, so
  // the build is stopped here instead.
  static_assert(HasOwnMetaObject<TScreenClass>(), "a work screen declares Q_OBJECT: its form name is its class's");
  // The form name comes from the class itself: Screen<TFrmInvTranPalletCreate>("M01", ...) gives
  // "TFrmInvTranPalletCreate", with the leading T that the menus' own form names lack. Renaming a
  // class therefore changes its form name too. The last value is the opener. It captures nothing
  // and gets the category as its argument when called, so building the table creates no screen.
  return {code,     button,
          caption,  QString::fromLatin1(TScreenClass::staticMetaObject.className()),
          category, [](const QString& opensWith) -> TForm* { return TForm::Open<TScreenClass>(opensWith); }};
}

// An entry of the main menu: the area menu of that form name.
TMenuEntry Menu(const char* code, const char* button, const char* caption, const char* formName) {
  // The category is empty and no opener is given, so that member keeps its default. The form name
  // is plain text that the compiler can't check: it has to equal the first value of a layout in
  // MenuTable, as "FrmMainInv" does for A01. A new area menu needs both its layout and its entry
  // here.
  return {code, button, caption, formName, QString()};
}

// An entry that has no screen.
TMenuEntry NoScreen(const char* code, const char* button, const char* caption, const char* category) {
  // The empty form name is what sets this entry apart from one made by Menu, as neither has an
  // opener. Code, button, caption and category are filled in as for a work screen, so giving the
  // entry a screen later means only replacing NoScreen by Screen with the class. P03 is made this
  // way.
  return {code, button, caption, QString(), category};
}
}  // namespace

// The main menu comes first, followed by the five area menus its entries name. Codes are unique
// over the whole table: a letter for the menu and a number for the position, so M04 is the fourth
// entry of "FrmMainInv". Button names are unique only within one menu: "btnInvTranPalletCreate"
// stands in both M01 and S02. The two entries for TFrmInvTranIqcSampleLot share a menu and so have
// different button names. What separates entries of the same class is the category, "INV" or
// "SHP", which belongs to the entry and not to the menu, as Q01 and Q02 show.
const QList<TMenuLayout>& MenuTable() {
  // Built on the first call and kept until the program ends. Being local to the function, it is
  // ready even for a caller that runs during static initialisation, and C++ guarantees that it is
  // built once even if threads make the first call together.
  static const QList<TMenuLayout> menus = {
      {"FrmMenuMain",
       "Menu-Main",
       false,
       {Menu("A01", "btnMainInv", "Material Management", "FrmMainInv"),
        Menu("A02", "btnMainQcm", "Quality Management", "FrmMainQcm"),
        Menu("A03", "btnMainShp", "Shipment Management", "FrmMainShp"),
        Menu("A04", "btnMainRas", "Mold Management", "FrmMainRas"),
        Menu("A05", "btnMainWip", "Process Management", "FrmMainWip")}},
      {"FrmMainInv",
       "Material Management",
       true,
       {Screen<TFrmInvTranPalletCreate>("M01", "btnInvTranPalletCreate", "Create Pallet", "INV"),
        Screen<TFrmInvTranPalletMaint>("M02", "btnInvTranPalletMaint", "Add Pallet Box", "INV"),
        Screen<TFrmInvTranPalletDeleteItem>("M03", "btnInvTranPalletDeleteItem", "Remove Pallet Box", "INV"),
        Screen<TFrmInvViewStock>("M04", "btnInvViewStock", "Check Inventory", "INV"),
        Screen<TFrmWipViewLotStatus>("M05", "btnWipViewLotStatus", "Lot Status Inquiry", "INV"),
        Screen<TFrmInvTranLotChangeLocation>("M06", "btnInvTranLotChangeLocation", "Register Rack Location", "INV"),
        Screen<TFrmInvTranLotChangeStock>("M07", "btnInvTranLotChangeStock", "Warehouse Move", "INV"),
        Screen<TFrmInvTranStockLotConfirm>("M08", "btnInvTranStockLotConfirm", "Count Inventory", "INV"),
        Screen<TFrmInvTranInventoryIn>("M09", "btnInvTranInventoryIn", "Inbound Registration", "INV"),
        Screen<TFrmWipTranChangeLocationProdOper>("M10", "btnWipTranChangeLocationProdOper", "Inbound Semi-finished", "INV"),
        Screen<TFrmInvTranLotTransferList>("M11", "btnInvTranLotTransferList", "Dispensing Materials", "INV"),
        Screen<TFrmInvTranLotEtcOut>("M12", "btnInvTranLotEtcOut", "Other Outbound", "INV"),
        Screen<TFrmInvTranInventoryReturnByOrder>("M13", "btnInvTranInventoryReturnByOrder", "Cancel Material", "INV"),
        Screen<TFrmWipViewPalletStatus>("M14", "btnWipViewPalletStatus", "Pallet Status Inquiry", "INV")}},
      {"FrmMainQcm",
       "Quality Management",
       true,
       {Screen<TFrmInvTranIqcSampleLot>("Q01", "btnInvTranIqcSampleLot", "Lot designation for IQC (INV)", "INV"),
        Screen<TFrmInvTranIqcSampleLot>("Q02", "btnShpTranIqcSampleLot", "Lot designation for IQC (SHP)", "SHP")}},
      {"FrmMainShp",
       "Shipment Management",
       true,
       {Screen<TFrmWipViewSalesOrderList>("S01", "btnWipViewSalesOrderList", "Lot Picking List", "SHP"),
        Screen<TFrmInvTranPalletCreate>("S02", "btnInvTranPalletCreate", "Create Pallet", "SHP"),
        Screen<TFrmInvTranPalletMaint>("S03", "btnInvTranPalletMaint", "Add Pallet Box", "SHP"),
        Screen<TFrmInvTranPalletDeleteItem>("S04", "btnInvTranPalletDeleteItem", "Remove Pallet Box", "SHP"),
        Screen<TFrmWipLabelCheck>("S05", "btnWipLabelCheck", "Check label items", "SHP"),
        Screen<TFrmInvViewStock>("S06", "btnInvViewStock", "Check Inventory", "SHP"),
        Screen<TFrmWipViewLotStatus>("S07", "btnWipViewLotStatus", "Lot Status Inquiry", "SHP"),
        Screen<TFrmInvTranLotChangeLocation>("S08", "btnInvTranLotChangeLocation", "Register Rack Location", "SHP"),
        Screen<TFrmInvTranLotChangeStock>("S09", "btnInvTranLotChangeStock", "Warehouse Move", "SHP"),
        Screen<TFrmInvTranStockLotConfirm>("S10", "btnInvTranStockLotConfirm", "Count Inventory", "SHP"),
        Screen<TFrmInvTranInventoryIn>("S11", "btnInvTranInventoryIn", "Inbound Registration", "SHP"),
        Screen<TFrmWipTranChangeLocationShipOper>("S12", "btnWipTranChangeLocationShipOper", "Product Inbound", "SHP"),
        Screen<TFrmInvTranLotEtcOut>("S13", "btnInvTranLotEtcOut", "Other Outbound", "SHP"),
        Screen<TFrmWipViewPalletStatus>("S14", "btnWipViewPalletStatus", "Pallet Status Inquiry", "SHP")}},
      {"FrmMainRas",
       "Mold Management",
       true,
       {Screen<TFrmRasMoldCoreChange>("R01", "btnRasMoldCoreChange", "Mold Replacement", "RAS"),
        Screen<TFrmRasMoldIn>("R02", "btnRasMoldIn", "Mold Inbound", "RAS"),
        Screen<TFrmRasMoldOut>("R03", "btnRasMoldOut", "Mold Outbound", "RAS")}},
      {"FrmMainWip",
       "Process Management",
       true,
       {Screen<TFrmInvTranLotOutConfirm>("P01", "btnInvTranLotOutConfirm", "Confirmation of Material issue", "WIP"),
        Screen<TFrmInvTranLotReturn>("P02", "btnInvTranLotReturn", "Return Material", "WIP"),
        NoScreen("P03", "btnWipTranLotEtcOut", "Other Outbound", "WIP")}},
  };
  // The reference stays valid for the rest of the program and the list is const, so callers can
  // keep references to its layouts and entries without copying them.
  return menus;
}
