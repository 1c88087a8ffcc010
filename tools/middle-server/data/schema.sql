-- The sample plant's database. Text columns default to '' so that answers never carry null
-- where a worker would expect an empty cell. Later steps of the schema are in upgrade_N.sql.

CREATE TABLE app_version (version TEXT PRIMARY KEY);

-- Passwords are kept only as salted hashes (see passwords.h): salt is empty for an Argon2id hash,
-- which holds its own, and the PBKDF2 salt of a hash an older database made.
CREATE TABLE pda_user (
  user_id    TEXT PRIMARY KEY,
  salt       TEXT NOT NULL,
  hash       TEXT NOT NULL,
  pda_id     TEXT NOT NULL,
  user_name  TEXT NOT NULL,
  user_group TEXT NOT NULL,
  last_login TEXT NOT NULL DEFAULT ''
);

-- role: raw, export, inspection, material (line-side), semi, sales.
CREATE TABLE warehouse (
  slcode   TEXT PRIMARY KEY,
  plant    TEXT NOT NULL,
  name     TEXT NOT NULL,
  category TEXT NOT NULL,
  role     TEXT NOT NULL
);

-- The warehouses a flow may move stock into: T002 material moves, S004 shipment moves.
CREATE TABLE warehouse_flow (
  flow_code TEXT NOT NULL,
  slcode    TEXT NOT NULL REFERENCES warehouse,
  seq       INTEGER NOT NULL,
  PRIMARY KEY (flow_code, slcode)
);

CREATE TABLE rack (rack TEXT PRIMARY KEY, slcode TEXT NOT NULL REFERENCES warehouse);

CREATE TABLE supplier (bpcode TEXT PRIMARY KEY, name TEXT NOT NULL);

-- mcode is the ERP item number, zbismt the MES item number printed in the P part of a PQS label.
-- rack is the item's home rack; fifo 'Y' enforces first-in-first-out when it is issued or picked.
CREATE TABLE item (
  mcode      TEXT PRIMARY KEY,
  zbismt     TEXT NOT NULL UNIQUE,
  maktx      TEXT NOT NULL,
  mgbn       TEXT NOT NULL,
  zptype     TEXT NOT NULL,
  meins      TEXT NOT NULL,
  splcode    TEXT NOT NULL DEFAULT '',
  bpcode     TEXT NOT NULL DEFAULT '',
  base_mcode TEXT NOT NULL,
  rack       TEXT NOT NULL DEFAULT '',
  fifo       TEXT NOT NULL DEFAULT 'Y'
);

-- Deliveries (receipt plans). step: R registered, I processing, A complete, C cancelled, D deleted.
CREATE TABLE receipt_plan (
  receipt_no   TEXT PRIMARY KEY,
  plant        TEXT NOT NULL,
  category     TEXT NOT NULL,
  receipt_date TEXT NOT NULL,
  step         TEXT NOT NULL,
  slcode       TEXT NOT NULL,
  bpcode       TEXT NOT NULL,
  in_type      TEXT NOT NULL
);

CREATE TABLE receipt_line (
  receipt_no   TEXT NOT NULL REFERENCES receipt_plan,
  receipt_seq  INTEGER NOT NULL,
  mcode        TEXT NOT NULL REFERENCES item,
  qty          REAL NOT NULL,
  received_qty REAL NOT NULL DEFAULT 0,
  slcode       TEXT NOT NULL,
  remark       TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (receipt_no, receipt_seq)
);

-- PQS labels the suppliers have printed, waiting to be scanned at the receipt. pqs is the text
-- as it reaches the server; printed is what the label shows where the handheld rewrites it.
CREATE TABLE label (
  pqs        TEXT PRIMARY KEY,
  printed    TEXT NOT NULL DEFAULT '',
  plant      TEXT NOT NULL,
  receipt_no TEXT NOT NULL,
  mcode      TEXT NOT NULL REFERENCES item,
  qty        REAL NOT NULL,
  bpcode     TEXT NOT NULL,
  received   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE pallet (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  pallet_id    TEXT UNIQUE,
  plant        TEXT NOT NULL,
  category     TEXT NOT NULL,
  slcode       TEXT NOT NULL DEFAULT '',
  process_code TEXT NOT NULL DEFAULT '',
  in_user      TEXT NOT NULL DEFAULT '',
  in_d         TEXT NOT NULL DEFAULT '',
  in_t         TEXT NOT NULL DEFAULT ''
);

CREATE TRIGGER pallet_new_id AFTER INSERT ON pallet WHEN NEW.pallet_id IS NULL BEGIN
  UPDATE pallet SET pallet_id = 'PLT' || printf('%06d', NEW.id) WHERE id = NEW.id;
END;

CREATE VIEW newest_pallet AS SELECT * FROM pallet ORDER BY id DESC LIMIT 1;

-- Every lot the plant knows, in stock or not. category: INV material lots, SHP product lots.
-- step: IB produced but not yet stored, MI/MF/MR in stock, RW/QW incoming inspection,
-- MO shipped or issued out, IC receipt cancelled.
CREATE TABLE lot (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_id      TEXT UNIQUE,
  plant       TEXT NOT NULL,
  category    TEXT NOT NULL,
  mcode       TEXT NOT NULL REFERENCES item,
  qty         REAL NOT NULL,
  pqs         TEXT NOT NULL DEFAULT '',
  box_id      TEXT NOT NULL DEFAULT '',
  box_pqs     TEXT NOT NULL DEFAULT '',
  step        TEXT NOT NULL,
  slcode      TEXT NOT NULL DEFAULT '',
  rack        TEXT NOT NULL DEFAULT '',
  pallet_id   TEXT NOT NULL DEFAULT '',
  pallet_user TEXT NOT NULL DEFAULT '',
  pallet_d    TEXT NOT NULL DEFAULT '',
  pallet_t    TEXT NOT NULL DEFAULT '',
  make_date   TEXT NOT NULL DEFAULT '',
  mold_seq    TEXT NOT NULL DEFAULT '',
  bpcode      TEXT NOT NULL DEFAULT '',
  receipt_no  TEXT NOT NULL DEFAULT '',
  receipt_seq INTEGER NOT NULL DEFAULT 0,
  in_d        TEXT NOT NULL DEFAULT '',
  in_t        TEXT NOT NULL DEFAULT '',
  move_no     TEXT NOT NULL DEFAULT '',
  reg_dt      TEXT NOT NULL DEFAULT '',
  edit_user   TEXT NOT NULL DEFAULT '',
  edit_dt     TEXT NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX lot_pqs ON lot (pqs) WHERE pqs <> '';

-- Lot ids tell the kind of item: M material, H semi-finished, F finished product.
CREATE TRIGGER lot_new_id AFTER INSERT ON lot WHEN NEW.lot_id IS NULL BEGIN
  UPDATE lot SET lot_id =
      (SELECT CASE i.zptype WHEN '반제품' THEN 'H' WHEN '생산제품' THEN 'F' ELSE 'M' END
       FROM item i WHERE i.mcode = NEW.mcode) || printf('%07d', NEW.id)
    WHERE id = NEW.id;
END;

CREATE TABLE step_name (category TEXT, step TEXT, name TEXT NOT NULL, PRIMARY KEY (category, step));

CREATE VIEW lot_info AS
SELECT l.*,
       i.zbismt, i.maktx, i.mgbn, i.zptype, i.meins, i.splcode, i.base_mcode, i.fifo,
       IFNULL(s.name, '') AS lifnr_txt,
       IFNULL(w.name, '') AS lgort_txt,
       IFNULL(n.name, l.step) AS step_name,
       CASE l.category WHEN 'INV' THEN 'mm_meterial' ELSE 'sd_meterial' END AS table_name,
       (l.step IN ('MI', 'MF', 'MR') AND l.qty > 0) AS in_stock
FROM lot l
JOIN item i ON i.mcode = l.mcode
LEFT JOIN supplier s ON s.bpcode = l.bpcode
LEFT JOIN warehouse w ON w.slcode = l.slcode
LEFT JOIN step_name n ON n.category = l.category AND n.step = l.step;

-- Material requests from production (out plans). step: R, I, A, C as for deliveries.
CREATE TABLE out_plan (
  out_no      TEXT PRIMARY KEY,
  plant       TEXT NOT NULL,
  out_type    TEXT NOT NULL,
  out_date    TEXT NOT NULL,
  step        TEXT NOT NULL,
  from_plant  TEXT NOT NULL,
  from_slcode TEXT NOT NULL,
  to_plant    TEXT NOT NULL,
  to_slcode   TEXT NOT NULL,
  in_user     TEXT NOT NULL,
  in_dt       TEXT NOT NULL
);

CREATE TABLE out_line (
  out_no  TEXT NOT NULL REFERENCES out_plan,
  out_seq INTEGER NOT NULL,
  mcode   TEXT NOT NULL REFERENCES item,
  qty     REAL NOT NULL,
  remark  TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (out_no, out_seq)
);

-- Lots issued against a request line; confirmed by the receiving line, returned later.
CREATE TABLE issue (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_id       TEXT NOT NULL,
  out_no       TEXT NOT NULL,
  out_seq      INTEGER NOT NULL,
  qty          REAL NOT NULL,
  from_slcode  TEXT NOT NULL,
  to_slcode    TEXT NOT NULL,
  confirm_yn   TEXT NOT NULL DEFAULT 'N',
  returned     INTEGER NOT NULL DEFAULT 0,
  edit_user    TEXT NOT NULL DEFAULT '',
  edit_dt      TEXT NOT NULL DEFAULT '',
  confirm_user TEXT NOT NULL DEFAULT '',
  confirm_dt   TEXT NOT NULL DEFAULT ''
);

CREATE TABLE material_return (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  receipt_no  TEXT UNIQUE,
  plant       TEXT NOT NULL,
  return_type TEXT NOT NULL,
  in_user     TEXT NOT NULL,
  in_dt       TEXT NOT NULL
);

CREATE TRIGGER material_return_new_no AFTER INSERT ON material_return WHEN NEW.receipt_no IS NULL BEGIN
  UPDATE material_return
    SET receipt_no = 'RT' || strftime('%Y%m%d', 'now', 'localtime') || printf('%04d', NEW.id)
    WHERE id = NEW.id;
END;

CREATE VIEW newest_return AS SELECT * FROM material_return ORDER BY id DESC LIMIT 1;

CREATE TABLE material_return_lot (
  receipt_no  TEXT NOT NULL,
  lot_id      TEXT NOT NULL,
  qty         REAL NOT NULL,
  from_slcode TEXT NOT NULL
);

-- Lots that left stock outside the normal flow: kind ETC (other outbound) or CANCEL.
CREATE TABLE outbound (
  lot_id         TEXT NOT NULL,
  kind           TEXT NOT NULL,
  reason_cd      TEXT NOT NULL,
  supplier_cd    TEXT NOT NULL,
  cost_center_cd TEXT NOT NULL,
  comment        TEXT NOT NULL,
  regid          TEXT NOT NULL,
  reg_dt         TEXT NOT NULL
);

-- A count list is taken from the stock at the first inquiry of a day, per warehouse choice
-- (list_slcode '' = every warehouse of the category).
CREATE TABLE count_list (
  plant       TEXT NOT NULL,
  category    TEXT NOT NULL,
  work_date   TEXT NOT NULL,
  list_slcode TEXT NOT NULL,
  lot_id      TEXT NOT NULL,
  count_yn    TEXT NOT NULL DEFAULT 'N',
  created_by  TEXT NOT NULL DEFAULT '',
  count_user  TEXT NOT NULL DEFAULT '',
  count_dt    TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (plant, category, work_date, list_slcode, lot_id)
);

CREATE TABLE customer (customer_id TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE delivery_location (location_id TEXT PRIMARY KEY, name TEXT NOT NULL);

CREATE TABLE ship_order (
  ship_order  TEXT PRIMARY KEY,
  plant       TEXT NOT NULL,
  customer_id TEXT NOT NULL REFERENCES customer,
  location_id TEXT NOT NULL REFERENCES delivery_location,
  mcode       TEXT NOT NULL REFERENCES item,
  plan_qty    REAL NOT NULL,
  order_date  TEXT NOT NULL
);

CREATE TABLE picking (
  ship_order   TEXT NOT NULL REFERENCES ship_order,
  lot_id       TEXT NOT NULL,
  qty          REAL NOT NULL,
  picking_date TEXT NOT NULL,
  picking_time TEXT NOT NULL,
  user_id      TEXT NOT NULL,
  PRIMARY KEY (ship_order, lot_id)
);

-- Code lists of the enterprise system: COST_CENTER, ETC_OUT_TYPE, TERMINATE (return reasons).
CREATE TABLE erp_code (
  code_type TEXT NOT NULL,
  code      TEXT NOT NULL,
  name      TEXT NOT NULL,
  seq       INTEGER NOT NULL,
  PRIMARY KEY (code_type, code)
);

-- Moulds. state IN (in storage, rack set) or OUT (at a press).
CREATE TABLE mold (
  asset_code      TEXT PRIMARY KEY,
  mold_no         TEXT NOT NULL UNIQUE,
  plant           TEXT NOT NULL,
  asset_desc      TEXT NOT NULL,
  division        TEXT NOT NULL,
  detail_division TEXT NOT NULL,
  rack            TEXT NOT NULL DEFAULT '',
  bigo            TEXT NOT NULL DEFAULT '',
  state           TEXT NOT NULL,
  mold_core       TEXT NOT NULL,
  edit_user       TEXT NOT NULL DEFAULT '',
  edit_dt         TEXT NOT NULL DEFAULT ''
);

CREATE TABLE mold_core (asset_code TEXT REFERENCES mold, core TEXT, PRIMARY KEY (asset_code, core));

CREATE TABLE mold_history (
  asset_code TEXT NOT NULL,
  mold_no    TEXT NOT NULL,
  action     TEXT NOT NULL,
  rack       TEXT NOT NULL,
  bigo       TEXT NOT NULL,
  mold_core  TEXT NOT NULL,
  user_id    TEXT NOT NULL,
  at         TEXT NOT NULL
);
