-- The sample plant 6020, loaded once when the database is created. Open deliveries, requests
-- and ship orders are dated the day of creation, so that the screens' default date ranges find
-- them. The label sheet (marvolt-middle --labels) lists what there is to scan.

INSERT INTO pda_user (user_id, salt, hash, pda_id, user_name, user_group) VALUES
  ('demo',  '', password_hash('demo1234'),  'PDA-0001', 'Demo Worker',       'WH'),
  ('qc',    '', password_hash('qc1234'),    'PDA-0002', 'Quality Inspector', 'QC'),
  ('admin', '', password_hash('admin1234'), 'PDA-0000', 'Administrator',     'ADMIN');

INSERT INTO warehouse (slcode, plant, name, category, role) VALUES
  ('1000', '6020', 'Raw material warehouse',         'INV', 'raw'),
  ('1500', '6020', 'Export warehouse',               'SHP', 'export'),
  ('4800', '6020', 'Shipping inspection warehouse',  'SHP', 'inspection'),
  ('8220', '6020', 'Line 1 material store',          'INV', 'material'),
  ('8240', '6020', 'Line 2 material store',          'INV', 'material'),
  ('9200', '6020', 'Semi-finished goods warehouse',  'INV', 'semi'),
  ('9220', '6020', 'Sales warehouse A',              'SHP', 'sales'),
  ('9240', '6020', 'Sales warehouse B',              'SHP', 'sales');

INSERT INTO warehouse_flow (flow_code, slcode, seq) VALUES
  ('T002', '1000', 1), ('T002', '8220', 2), ('T002', '8240', 3), ('T002', '9200', 4),
  ('S004', '4800', 1), ('S004', '9220', 2), ('S004', '9240', 3), ('S004', '1500', 4);

INSERT INTO rack (rack, slcode) VALUES
  ('A-01-01', '1000'), ('A-01-02', '1000'), ('A-02-01', '1000'), ('A-02-02', '1000'),
  ('L1-01', '8220'), ('L1-02', '8220'), ('L2-01', '8240'),
  ('S-01', '9200'), ('S-02', '9200'),
  ('B-01-01', '9220'), ('B-01-02', '9220'), ('B-02-01', '9220'), ('B-02-02', '9220'),
  ('C-01-01', '9240'), ('C-01-02', '9240'),
  ('QC-01', '4800'), ('EX-01', '1500');

INSERT INTO supplier (bpcode, name) VALUES
  ('116251', 'Marvolt 6020 in-house'),
  ('116300', 'Hanbit Components'),
  ('116004', 'Seoul Metal Works'),
  ('116165', 'Daeyang Plastics');

INSERT INTO item (mcode, zbismt, maktx, mgbn, zptype, meins, splcode, bpcode, base_mcode, rack, fifo) VALUES
  ('KM-C30002',  '910088', 'Connector housing 30P',    'RESIN',   '원재료',   'EA', 'HB-CH30P-01', '116300', 'KM-C30002', 'A-01-01', 'Y'),
  ('KM-T10045',  '920145', 'Terminal pin 0.64',        'METAL',   '원재료',   'EA', 'SM-TP064-A',  '116004', 'KM-T10045', 'A-01-02', 'Y'),
  ('KM-R20011',  '930011', 'Rubber seal 12mm',         'RUBBER',  '원재료',   'EA', 'DY-RS12-B',   '116165', 'KM-R20011', 'A-02-01', 'N'),
  ('SF-H30002',  '830002', 'Housing sub-assembly 30P', 'SEMI',    '반제품',   'EA', '',            '116251', 'SF-H30002', 'S-01',    'Y'),
  ('D280336-BK', '280336', 'Wire harness D28 black',   'HARNESS', '생산제품', 'EA', '',            '116251', 'D280336',   'B-01-01', 'Y'),
  ('D280337-GY', '280337', 'Wire harness D28 grey',    'HARNESS', '생산제품', 'EA', '',            '116251', 'D280336',   'B-02-01', 'Y');

INSERT INTO step_name (category, step, name) VALUES
  ('INV', 'IB', 'Before receiving the item'), ('INV', 'MI', 'Items in stock'),
  ('INV', 'MF', 'Item arrival confirmed'),    ('INV', 'RW', 'Waiting for import inspection'),
  ('INV', 'QW', 'Import inspection requested'), ('INV', 'MR', 'Material Return'),
  ('INV', 'MO', 'Shipment completed'),        ('INV', 'IC', 'Cancellation of admission'),
  ('SHP', 'IB', 'Before receiving the item'), ('SHP', 'MI', 'Items in stock'),
  ('SHP', 'MF', 'Item arrival confirmed'),    ('SHP', 'RW', 'Waiting for import inspection'),
  ('SHP', 'QW', 'Waiting for shipment inspection'), ('SHP', 'MO', 'Shipment completed');

-- Deliveries waiting to be received (dated today) and two closed ones.
INSERT INTO receipt_plan (receipt_no, plant, category, receipt_date, step, slcode, bpcode, in_type) VALUES
  ('181700101', '6020', 'INV', date('now', 'localtime'), 'R', '1000', '116300', 'S'),
  ('181700102', '6020', 'INV', date('now', 'localtime'), 'R', '1000', '116004', 'S'),
  ('181700103', '6020', 'INV', date('now', 'localtime'), 'R', '1000', '116165', 'W'),
  ('181700201', '6020', 'SHP', date('now', 'localtime'), 'R', '4800', '116251', 'S'),
  ('181600001', '6020', 'INV', '2025-05-02', 'A', '1000', '116004', 'S'),
  ('181600002', '6020', 'INV', '2025-05-03', 'C', '1000', '116300', 'S');

INSERT INTO receipt_line (receipt_no, receipt_seq, mcode, qty, received_qty, slcode, remark) VALUES
  ('181700101', 1, 'KM-C30002',  200, 0,   '1000', 'Urgent for line 1'),
  ('181700101', 2, 'KM-C30002',  100, 0,   '1000', ''),
  ('181700102', 1, 'KM-T10045',  500, 0,   '1000', ''),
  ('181700103', 1, 'KM-R20011',  150, 0,   '1000', 'Direct entry'),
  ('181700201', 1, 'D280337-GY', 100, 0,   '4800', ''),
  ('181600001', 1, 'KM-T10045',  500, 500, '1000', ''),
  ('181600001', 2, 'KM-T10045',  250, 250, '1000', ''),
  ('181600002', 1, 'KM-C30002',  100, 0,   '1000', '');

-- Labels as they reach the middle server; P280337Q50S2505218002 is printed in the plant's old
-- format and arrives normalised.
INSERT INTO label (pqs, plant, receipt_no, mcode, qty, bpcode, printed) VALUES
  ('P910088Q100S250520010001116300', '6020', '181700101', 'KM-C30002',  100, '116300', ''),
  ('P910088Q100S250520010002116300', '6020', '181700101', 'KM-C30002',  100, '116300', ''),
  ('P910088Q100S250520010003116300', '6020', '181700101', 'KM-C30002',  100, '116300', ''),
  ('P920145Q250S250519010001116004', '6020', '181700102', 'KM-T10045',  250, '116004', ''),
  ('P920145Q250S250519010002116004', '6020', '181700102', 'KM-T10045',  250, '116004', ''),
  ('P930011Q100S250518020001116165', '6020', '181700103', 'KM-R20011',  100, '116165', ''),
  ('P930011Q50S250518020002116165',  '6020', '181700103', 'KM-R20011',  50,  '116165', ''),
  ('P280337Q50S250521010001116251',  '6020', '181700201', 'D280337-GY', 50,  '116251', ''),
  ('P280337Q50S25052188002116251',   '6020', '181700201', 'D280337-GY', 50,  '116251', 'P280337Q50S2505218002');

INSERT INTO pallet (plant, category, slcode, in_user, in_d, in_t) VALUES
  ('6020', 'INV', '1000', 'PDA-0001', '2025-04-12', '09:15:00'),
  ('6020', 'SHP', '9240', 'PDA-0001', '2025-05-16', '16:40:00');

-- Lots, in id order (the trigger names them M/H/F + id).
INSERT INTO lot (plant, category, mcode, qty, pqs, box_id, box_pqs, step, slcode, rack, pallet_id, pallet_user, pallet_d, pallet_t,
                 make_date, mold_seq, bpcode, receipt_no, receipt_seq, in_d, in_t, move_no, reg_dt, edit_user, edit_dt) VALUES
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250301010001116300', '', '', 'MI', '1000', 'A-01-01', '', '', '', '',
   '2025-03-01', '01', '116300', '181500010', 1, '2025-03-04', '10:02:11', '', '', 'PDA-0001', '2025-03-04 10:02:11'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250310010002116300', '', '', 'MI', '1000', 'A-01-01', '', '', '', '',
   '2025-03-10', '01', '116300', '181500010', 1, '2025-03-12', '10:05:40', '', '', 'PDA-0001', '2025-03-12 10:05:40'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250315010003116300', '', '', 'MI', '1000', '', '', '', '', '',
   '2025-03-15', '01', '116300', '181500010', 1, '2025-03-17', '13:20:00', '', '', 'PDA-0001', '2025-03-17 13:20:00'),
  ('6020', 'INV', 'KM-T10045', 250, 'P920145Q250S250502010001116004', '', '', 'MI', '1000', 'A-01-02', '', '', '', '',
   '2025-05-02', '01', '116004', '181600001', 1, '2025-05-02', '11:00:00', '', '', 'PDA-0001', '2025-05-02 11:00:00'),
  ('6020', 'INV', 'KM-T10045', 250, 'P920145Q250S250502010002116004', '', '', 'MI', '1000', '', '', '', '', '',
   '2025-05-02', '01', '116004', '181600001', 1, '2025-05-02', '11:00:00', '', '', 'PDA-0001', '2025-05-02 11:00:00'),
  ('6020', 'INV', 'KM-R20011', 200, 'P930011Q200S250410020001116165', '', '', 'MI', '1000', 'A-02-01', 'PLT000001', 'PDA-0001', '2025-04-12', '09:15:00',
   '2025-04-10', '02', '116165', '181500020', 1, '2025-04-11', '08:40:00', '', '', 'PDA-0001', '2025-04-12 09:15:00'),
  ('6020', 'INV', 'KM-R20011', 200, 'P930011Q200S250411020002116165', '', '', 'MI', '1000', 'A-02-01', 'PLT000001', 'PDA-0001', '2025-04-12', '09:15:00',
   '2025-04-11', '02', '116165', '181500020', 1, '2025-04-11', '08:40:00', '', '', 'PDA-0001', '2025-04-12 09:15:00'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250220010004116300', '', '', 'MI', '8220', '', '', '', '', '',
   '2025-02-20', '01', '116300', '181500005', 1, '2025-02-24', '09:00:00', '', '', 'demo', '2025-05-15 10:30:00'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250221010005116300', '', '', 'MI', '8220', '', '', '', '', '',
   '2025-02-21', '01', '116300', '181500005', 1, '2025-02-24', '09:00:00', '', '', 'demo', '2025-05-15 10:31:00'),
  ('6020', 'INV', 'KM-T10045', 250, 'P920145Q250S250515010003116004', '', '', 'RW', '1000', '', '', '', '', '',
   '2025-05-15', '01', '116004', '181600001', 2, '2025-05-16', '14:22:05', '', '', 'PDA-0001', '2025-05-16 14:22:05'),
  ('6020', 'INV', 'SF-H30002', 200, 'P830002Q200S250520010001116251', 'HB000001', 'P830002Q400S250520019001116251', 'IB', '', '', '', '', '', '',
   '2025-05-20', '01', '116251', '', 0, '', '', 'MV2505200001', '2025-05-20 14:10:00', 'LINE1', '2025-05-20 14:10:00'),
  ('6020', 'INV', 'SF-H30002', 200, 'P830002Q200S250520010002116251', 'HB000001', 'P830002Q400S250520019001116251', 'IB', '', '', '', '', '', '',
   '2025-05-20', '01', '116251', '', 0, '', '', 'MV2505200001', '2025-05-20 14:10:00', 'LINE1', '2025-05-20 14:10:00'),
  ('6020', 'SHP', 'D280336-BK', 50, 'P280336Q50S250501010001116251', 'BX000001', 'P280336Q100S250501019001116251', 'MI', '9220', 'B-01-01', '', '', '', '',
   '2025-05-01', '01', '116251', '', 0, '2025-05-02', '08:10:00', 'MV2505010001', '2025-05-01 22:00:00', 'PDA-0001', '2025-05-02 08:10:00'),
  ('6020', 'SHP', 'D280336-BK', 50, 'P280336Q50S250501010002116251', 'BX000001', 'P280336Q100S250501019001116251', 'MI', '9220', 'B-01-01', '', '', '', '',
   '2025-05-01', '01', '116251', '', 0, '2025-05-02', '08:10:00', 'MV2505010001', '2025-05-01 22:00:00', 'PDA-0001', '2025-05-02 08:10:00'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250508010003116251', '', '', 'MI', '9220', 'B-01-02', '', '', '', '',
   '2025-05-08', '01', '116251', '', 0, '2025-05-09', '08:15:00', 'MV2505080001', '2025-05-08 21:30:00', 'PDA-0001', '2025-05-09 08:15:00'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250515010004116251', '', '', 'MI', '9240', 'C-01-01', 'PLT000002', 'PDA-0001', '2025-05-16', '16:40:00',
   '2025-05-15', '01', '116251', '', 0, '2025-05-16', '16:30:00', 'MV2505150001', '2025-05-15 23:10:00', 'PDA-0001', '2025-05-16 16:40:00'),
  ('6020', 'SHP', 'D280337-GY', 100, 'P280337Q100S250512010001116251', '', '', 'RW', '4800', 'QC-01', '', '', '', '',
   '2025-05-12', '01', '116251', '181500201', 1, '2025-05-13', '10:20:40', '', '', 'PDA-0001', '2025-05-13 10:20:40'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250520010005116251', 'BX000002', 'P280336Q200S250520019002116251', 'IB', '', '', '', '', '', '',
   '2025-05-20', '01', '116251', '', 0, '', '', 'MV2505200002', '2025-05-20 22:45:00', 'LINE2', '2025-05-20 22:45:00'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250520010006116251', 'BX000002', 'P280336Q200S250520019002116251', 'IB', '', '', '', '', '', '',
   '2025-05-20', '01', '116251', '', 0, '', '', 'MV2505200002', '2025-05-20 22:45:00', 'LINE2', '2025-05-20 22:45:00'),
  ('6020', 'SHP', 'D280337-GY', 100, 'P280337Q100S250514010002116251', '', '', 'MI', '9220', 'B-02-01', '', '', '', '',
   '2025-05-14', '01', '116251', '', 0, '2025-05-15', '09:00:00', 'MV2505140001', '2025-05-14 21:00:00', 'PDA-0001', '2025-05-15 09:00:00');

-- More received lots for the incoming inspection: waiting (RW) in both areas, and one material lot
-- already designated (QW).
INSERT INTO lot (plant, category, mcode, qty, pqs, box_id, box_pqs, step, slcode, rack, pallet_id, pallet_user, pallet_d, pallet_t,
                 make_date, mold_seq, bpcode, receipt_no, receipt_seq, in_d, in_t, move_no, reg_dt, edit_user, edit_dt) VALUES
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250601010006116300', '', '', 'RW', '1000', '', '', '', '', '',
   '2025-06-01', '01', '116300', '181500030', 1, '2025-06-02', '09:40:00', '', '', 'PDA-0001', '2025-06-02 09:40:00'),
  ('6020', 'INV', 'KM-R20011', 150, 'P930011Q150S250601020003116165', '', '', 'RW', '1000', '', '', '', '', '',
   '2025-06-01', '02', '116165', '181500030', 2, '2025-06-02', '09:45:00', '', '', 'PDA-0001', '2025-06-02 09:45:00'),
  ('6020', 'INV', 'KM-T10045', 250, 'P920145Q250S250603010004116004', '', '', 'QW', '1000', '', '', '', '', '',
   '2025-06-03', '01', '116004', '181500031', 1, '2025-06-04', '08:05:00', '', '', 'qc', '2025-06-04 10:00:00'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250602010007116251', '', '', 'RW', '4800', 'QC-01', '', '', '', '',
   '2025-06-02', '01', '116251', '181500202', 1, '2025-06-03', '11:10:00', '', '', 'PDA-0001', '2025-06-03 11:10:00'),
  ('6020', 'SHP', 'D280337-GY', 100, 'P280337Q100S250602010003116251', '', '', 'RW', '4800', 'QC-01', '', '', '', '',
   '2025-06-02', '01', '116251', '181500202', 2, '2025-06-03', '11:12:00', '', '', 'PDA-0001', '2025-06-03 11:12:00');

-- Material requests: one open (dated today), one complete whose lots wait for confirmation
-- and return.
INSERT INTO out_plan (out_no, plant, out_type, out_date, step, from_plant, from_slcode, to_plant, to_slcode, in_user, in_dt) VALUES
  ('O6020-0002', '6020', 'S', date('now', 'localtime'), 'R', '6020', '1000', '6020', '8220', 'planner',
   date('now', 'localtime') || ' 07:30:00'),
  ('O6020-0001', '6020', 'S', '2025-05-15', 'A', '6020', '1000', '6020', '8220', 'planner', '2025-05-15 07:30:00');

INSERT INTO out_line (out_no, out_seq, mcode, qty, remark) VALUES
  ('O6020-0002', 1, 'KM-C30002', 200, 'Line 1 morning shift'),
  ('O6020-0002', 2, 'KM-T10045', 250, ''),
  ('O6020-0001', 1, 'KM-C30002', 200, '');

INSERT INTO issue (lot_id, out_no, out_seq, qty, from_slcode, to_slcode, confirm_yn, edit_user, edit_dt, confirm_user, confirm_dt) VALUES
  ('M0000008', 'O6020-0001', 1, 100, '1000', '8220', 'N', 'demo', '2025-05-15 10:30:00', '', ''),
  ('M0000009', 'O6020-0001', 1, 100, '1000', '8220', 'Y', 'demo', '2025-05-15 10:31:00', 'demo', '2025-05-15 11:02:00');

INSERT INTO customer (customer_id, name) VALUES ('C100', 'Hanul Motors'), ('C200', 'Daon Electric');
INSERT INTO delivery_location (location_id, name) VALUES
  ('D01', 'Ulsan assembly plant'), ('D02', 'Asan assembly plant'), ('D11', 'Gumi plant');

INSERT INTO ship_order (ship_order, plant, customer_id, location_id, mcode, plan_qty, order_date) VALUES
  ('SO-250001', '6020', 'C100', 'D01', 'D280336-BK', 100, date('now', 'localtime')),
  ('SO-250002', '6020', 'C200', 'D11', 'D280336-BK', 100, date('now', 'localtime')),
  ('SO-250003', '6020', 'C100', 'D02', 'D280336-BK', 100, date('now', 'localtime')),
  ('SO-250004', '6020', 'C200', 'D11', 'D280337-GY', 100, date('now', 'localtime'));

INSERT INTO erp_code (code_type, code, name, seq) VALUES
  ('COST_CENTER',  'CC1100', 'Production line 1', 1),
  ('COST_CENTER',  'CC1200', 'Production line 2', 2),
  ('COST_CENTER',  'CC3100', 'Quality control',   3),
  ('COST_CENTER',  'CC5100', 'Sales',             4),
  ('ETC_OUT_TYPE', '901',    'Scrap',             1),
  ('ETC_OUT_TYPE', '902',    'Sample shipment',   2),
  ('ETC_OUT_TYPE', '903',    'Research use',      3),
  ('TERMINATE',    'R01',    'Defective material',   1),
  ('TERMINATE',    'R02',    'Wrong item delivered', 2),
  ('TERMINATE',    'R03',    'Over-delivery',        3);

INSERT INTO mold (asset_code, mold_no, plant, asset_desc, division, detail_division, rack, bigo, state, mold_core) VALUES
  ('AS-100231', 'MD-30002-01', '6020', 'Housing 30P injection mould',   'YS', 'SC', 'MR-01', '',        'IN',  'CORE-A'),
  ('AS-100232', 'MD-30002-02', '6020', 'Housing 30P injection mould 2', 'YG', 'SC', '',      'Press 3', 'OUT', 'CORE-A'),
  ('AS-100540', 'MD-28036-01', '6020', 'Harness clip press die',        'PR', 'PR', 'MR-04', '',        'IN',  'CORE-1');

-- A mould of a division the handheld's catalogue has no name for (it shows the code).
INSERT INTO mold (asset_code, mold_no, plant, asset_desc, division, detail_division, rack, bigo, state, mold_core) VALUES
  ('AS-100610', 'MD-41003-01', '6020', 'Connector cap trial mould', 'XT', 'XT', 'MR-02', '', 'IN', 'CORE-X1');

INSERT INTO mold_rack (rack) VALUES ('MR-01'), ('MR-02'), ('MR-03'), ('MR-04'), ('MR-05'), ('MR-06');

INSERT INTO mold_core (asset_code, core) VALUES
  ('AS-100231', 'CORE-A'), ('AS-100231', 'CORE-B'),
  ('AS-100232', 'CORE-A'), ('AS-100232', 'CORE-B'),
  ('AS-100540', 'CORE-1'), ('AS-100540', 'CORE-2');
INSERT INTO mold_core (asset_code, core) VALUES ('AS-100610', 'CORE-X1'), ('AS-100610', 'CORE-X2');

-- Receiving and racking: delivery 181700104 (a remainder return) brings two items, KM-W40001
-- without a home rack (its lots go to the empty rack A-03-01) and KM-G50001 whose home rack
-- A-02-02 holds no lot yet; 181700105 (a defect return) was deleted.
INSERT INTO rack (rack, slcode) VALUES ('A-03-01', '1000');

INSERT INTO item (mcode, zbismt, maktx, mgbn, zptype, meins, splcode, bpcode, base_mcode, rack, fifo) VALUES
  ('KM-W40001', '940001', 'Wire seal 2mm', 'RUBBER', '원재료', 'EA', 'DY-WS2-A', '116165', 'KM-W40001', '',        'N'),
  ('KM-G50001', '950001', 'Grommet 8mm',   'RUBBER', '원재료', 'EA', 'DY-GR8-C', '116165', 'KM-G50001', 'A-02-02', 'N');

INSERT INTO receipt_plan (receipt_no, plant, category, receipt_date, step, slcode, bpcode, in_type) VALUES
  ('181700104', '6020', 'INV', date('now', 'localtime'), 'R', '1000', '116165', 'R'),
  ('181700105', '6020', 'INV', date('now', 'localtime'), 'D', '1000', '116300', 'F');

INSERT INTO receipt_line (receipt_no, receipt_seq, mcode, qty, received_qty, slcode, remark) VALUES
  ('181700104', 1, 'KM-W40001', 100, 0, '1000', 'Remainder return'),
  ('181700104', 2, 'KM-G50001', 60,  0, '1000', ''),
  ('181700105', 1, 'KM-C30002', 100, 0, '1000', 'Deleted by the supplier');

INSERT INTO label (pqs, plant, receipt_no, mcode, qty, bpcode, printed) VALUES
  ('P940001Q100S250601020001116165', '6020', '181700104', 'KM-W40001', 100, '116165', ''),
  ('P950001Q30S250601020002116165',  '6020', '181700104', 'KM-G50001', 30,  '116165', ''),
  ('P950001Q30S250601020003116165',  '6020', '181700104', 'KM-G50001', 30,  '116165', '');

-- Pallets and production output to try the pallet and inbound screens on: a pallet of four items
-- (two lots of it in one box), a pallet whose boxes were all taken off, a lot of sales warehouse B
-- free to go on PLT000002, and a second batch for each inbound screen, a box and a loose lot.
INSERT INTO pallet (pallet_id, plant, category, slcode, in_user, in_d, in_t) VALUES
  ('PLT000901', '6020', 'INV', '1000', 'PDA-0001', '2025-05-19', '10:00:00'),
  ('PLT000902', '6020', 'INV', '1000', 'PDA-0001', '2025-05-19', '10:30:00');

INSERT INTO lot (plant, category, mcode, qty, pqs, box_id, box_pqs, step, slcode, rack, pallet_id, pallet_user, pallet_d, pallet_t,
                 make_date, mold_seq, bpcode, receipt_no, receipt_seq, in_d, in_t, move_no, reg_dt, edit_user, edit_dt) VALUES
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250401010006116300', 'MB000001', 'P910088Q200S250401019001116300', 'MI', '1000', '', 'PLT000901', 'PDA-0001', '2025-05-19', '10:00:00',
   '2025-04-01', '01', '116300', '181500030', 1, '2025-04-03', '09:00:00', '', '', 'PDA-0001', '2025-05-19 10:00:00'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250401010007116300', 'MB000001', 'P910088Q200S250401019001116300', 'MI', '1000', '', 'PLT000901', 'PDA-0001', '2025-05-19', '10:00:00',
   '2025-04-01', '01', '116300', '181500030', 1, '2025-04-03', '09:00:00', '', '', 'PDA-0001', '2025-05-19 10:00:00'),
  ('6020', 'INV', 'KM-T10045', 250, 'P920145Q250S250403010004116004', '', '', 'MI', '1000', '', 'PLT000901', 'PDA-0001', '2025-05-19', '10:00:00',
   '2025-04-03', '01', '116004', '181500031', 1, '2025-04-04', '09:00:00', '', '', 'PDA-0001', '2025-05-19 10:00:00'),
  ('6020', 'INV', 'KM-R20011', 200, 'P930011Q200S250405020003116165', '', '', 'MI', '1000', '', 'PLT000901', 'PDA-0001', '2025-05-19', '10:00:00',
   '2025-04-05', '02', '116165', '181500032', 1, '2025-04-06', '09:00:00', '', '', 'PDA-0001', '2025-05-19 10:00:00'),
  ('6020', 'INV', 'SF-H30002', 200, 'P830002Q200S250406010003116251', '', '', 'MI', '1000', '', 'PLT000901', 'PDA-0001', '2025-05-19', '10:05:00',
   '2025-04-06', '01', '116251', '', 0, '2025-04-07', '09:00:00', 'MV2504060001', '2025-04-06 21:00:00', 'PDA-0001', '2025-05-19 10:00:00'),
  ('6020', 'SHP', 'D280336-BK', 100, 'P280336Q100S250517010007116251', '', '', 'MI', '9240', 'C-01-02', '', '', '', '',
   '2025-05-17', '01', '116251', '', 0, '2025-05-18', '08:20:00', 'MV2505170001', '2025-05-17 22:30:00', 'PDA-0001', '2025-05-18 08:20:00'),
  ('6020', 'INV', 'SF-H30002', 150, 'P830002Q150S250521010003116251', 'HB000002', 'P830002Q300S250521019002116251', 'IB', '', '', '', '', '', '',
   '2025-05-21', '01', '116251', '', 0, '', '', 'MV2505210001', '2025-05-21 14:00:00', 'LINE1', '2025-05-21 14:00:00'),
  ('6020', 'INV', 'SF-H30002', 150, 'P830002Q150S250521010004116251', 'HB000002', 'P830002Q300S250521019002116251', 'IB', '', '', '', '', '', '',
   '2025-05-21', '01', '116251', '', 0, '', '', 'MV2505210001', '2025-05-21 14:00:00', 'LINE1', '2025-05-21 14:00:00'),
  ('6020', 'INV', 'SF-H30002', 100, 'P830002Q100S250521010005116251', '', '', 'IB', '', '', '', '', '', '',
   '2025-05-21', '01', '116251', '', 0, '', '', 'MV2505210002', '2025-05-21 15:30:00', 'LINE1', '2025-05-21 15:30:00'),
  ('6020', 'SHP', 'D280337-GY', 50, 'P280337Q50S250522010003116251', 'BX000003', 'P280337Q100S250522019003116251', 'IB', '', '', '', '', '', '',
   '2025-05-22', '01', '116251', '', 0, '', '', 'MV2505220001', '2025-05-22 22:00:00', 'LINE2', '2025-05-22 22:00:00'),
  ('6020', 'SHP', 'D280337-GY', 50, 'P280337Q50S250522010004116251', 'BX000003', 'P280337Q100S250522019003116251', 'IB', '', '', '', '', '', '',
   '2025-05-22', '01', '116251', '', 0, '', '', 'MV2505220001', '2025-05-22 22:00:00', 'LINE2', '2025-05-22 22:00:00'),
  ('6020', 'SHP', 'D280337-GY', 100, 'P280337Q100S250522010005116251', '', '', 'IB', '', '', '', '', '', '',
   '2025-05-22', '01', '116251', '', 0, '', '', 'MV2505220002', '2025-05-22 23:00:00', 'LINE2', '2025-05-22 23:00:00');

-- Issuing material: a request whose lines show every rule of Material Movement (an item issued
-- without first-in-first-out, a line without stock, two lines of one item), a box and a lot
-- without a make date in warehouse 1000, and an issued box waiting for its confirmation.
INSERT INTO lot (plant, category, mcode, qty, pqs, box_id, box_pqs, step, slcode, rack, pallet_id, pallet_user, pallet_d, pallet_t,
                 make_date, mold_seq, bpcode, receipt_no, receipt_seq, in_d, in_t, move_no, reg_dt, edit_user, edit_dt) VALUES
  ('6020', 'INV', 'KM-T10045', 100, 'P920145Q100S250420010011116004', 'MB000011', 'P920145Q200S250420019001116004', 'MI', '1000', 'A-01-02', '', '', '', '',
   '2025-04-20', '01', '116004', '181600001', 1, '2025-04-21', '09:00:00', '', '', 'PDA-0001', '2025-04-21 09:00:00'),
  ('6020', 'INV', 'KM-T10045', 100, 'P920145Q100S250420010012116004', 'MB000011', 'P920145Q200S250420019001116004', 'MI', '1000', 'A-01-02', '', '', '', '',
   '2025-04-20', '01', '116004', '181600001', 1, '2025-04-21', '09:00:00', '', '', 'PDA-0001', '2025-04-21 09:00:00'),
  ('6020', 'INV', 'KM-C30002', 100, 'P910088Q100S250402010016116300', '', '', 'MI', '1000', '', '', '', '', '',
   '', '01', '116300', '181500010', 1, '2025-04-02', '08:30:00', '', '', 'PDA-0001', '2025-04-02 08:30:00'),
  ('6020', 'INV', 'KM-C30002', 50, 'P910088Q50S250225010007116300', 'MB000012', 'P910088Q100S250225019002116300', 'MI', '8220', '', '', '', '', '',
   '2025-02-25', '01', '116300', '181500005', 1, '2025-02-26', '09:00:00', '', '', 'demo', '2026-12-14 07:50:00'),
  ('6020', 'INV', 'KM-C30002', 50, 'P910088Q50S250225010008116300', 'MB000012', 'P910088Q100S250225019002116300', 'MI', '8220', '', '', '', '', '',
   '2025-02-25', '01', '116300', '181500005', 1, '2025-02-26', '09:00:00', '', '', 'demo', '2026-12-14 07:50:00');

INSERT INTO out_plan (out_no, plant, out_type, out_date, step, from_plant, from_slcode, to_plant, to_slcode, in_user, in_dt) VALUES
  ('O6020-0003', '6020', 'S', date('now', 'localtime'), 'I', '6020', '1000', '6020', '8220', 'planner',
   date('now', 'localtime') || ' 07:40:00');

INSERT INTO out_line (out_no, out_seq, mcode, qty, remark) VALUES
  ('O6020-0003', 1, 'KM-R20011', 200, 'Issued without first-in-first-out'),
  ('O6020-0003', 2, 'KM-C30002', 200, 'Box issued, to be confirmed'),
  ('O6020-0003', 3, 'KM-C30002', 100, 'Second line of the item'),
  ('O6020-0003', 4, 'KM-G50001', 50, 'No stock in 1000');

INSERT INTO issue (lot_id, out_no, out_seq, qty, from_slcode, to_slcode, confirm_yn, edit_user, edit_dt, confirm_user, confirm_dt)
SELECT lot_id, 'O6020-0003', 2, qty, '1000', '8220', 'N', 'demo', '2026-12-14 07:50:00', '', ''
FROM lot WHERE box_id = 'MB000012' ORDER BY lot_id;

-- The paths the other cases leave out. A delivery of KM-T10045 whose two labels of 150 overfill
-- its first line of 200 while the second of 100 waits (judged on the item's total); KM-P60001 in
-- stock whose home rack A-03-02 holds no lot; D280338-BL, a harness picked in boxes of 100: the
-- order SO-250005 partly picked, the order SO-250006 of 300 that takes boxes of two make dates,
-- and the box BX000015 holding two items; the complete request O6020-0004 whose only lot, once
-- returned, reopens its line.
INSERT INTO rack (rack, slcode) VALUES ('A-03-02', '1000'), ('C-02-01', '9240'), ('C-02-02', '9240');

INSERT INTO item (mcode, zbismt, maktx, mgbn, zptype, meins, splcode, bpcode, base_mcode, rack, fifo) VALUES
  ('KM-P60001',  '960001', 'Protector cap 30P',      'RESIN',   '원재료',   'EA', 'HB-PC30-01', '116300', 'KM-P60001', 'A-03-02', 'N'),
  ('D280338-BL', '280338', 'Wire harness D28 blue',  'HARNESS', '생산제품', 'EA', '',           '116251', 'D280338',   'C-02-01', 'Y');

INSERT INTO receipt_plan (receipt_no, plant, category, receipt_date, step, slcode, bpcode, in_type) VALUES
  ('181700106', '6020', 'INV', date('now', 'localtime'), 'R', '1000', '116004', 'S');

INSERT INTO receipt_line (receipt_no, receipt_seq, mcode, qty, received_qty, slcode, remark) VALUES
  ('181700106', 1, 'KM-T10045', 200, 0, '1000', 'Labels of 150'),
  ('181700106', 2, 'KM-T10045', 100, 0, '1000', '');

INSERT INTO label (pqs, plant, receipt_no, mcode, qty, bpcode, printed) VALUES
  ('P920145Q150S250605010005116004', '6020', '181700106', 'KM-T10045', 150, '116004', ''),
  ('P920145Q150S250605010006116004', '6020', '181700106', 'KM-T10045', 150, '116004', '');

INSERT INTO lot (plant, category, mcode, qty, pqs, box_id, box_pqs, step, slcode, rack, pallet_id, pallet_user, pallet_d, pallet_t,
                 make_date, mold_seq, bpcode, receipt_no, receipt_seq, in_d, in_t, move_no, reg_dt, edit_user, edit_dt) VALUES
  ('6020', 'SHP', 'D280338-BL', 100, 'P280338Q100S250528010001116251', '', '', 'MO', '9240', '', '', '', '', '',
   '2025-05-28', '01', '116251', '', 0, '2025-05-29', '08:00:00', 'MV2505280001', '2025-05-28 22:00:00', 'demo', '2025-06-04 09:10:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250601010002116251', 'BX000011', 'P280338Q100S250601019011116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-01', '01', '116251', '', 0, '2025-06-02', '08:00:00', 'MV2506010001', '2025-06-01 22:00:00', 'PDA-0001', '2025-06-02 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250601010003116251', 'BX000011', 'P280338Q100S250601019011116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-01', '01', '116251', '', 0, '2025-06-02', '08:00:00', 'MV2506010001', '2025-06-01 22:00:00', 'PDA-0001', '2025-06-02 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250601010004116251', 'BX000012', 'P280338Q100S250601019012116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-01', '01', '116251', '', 0, '2025-06-02', '08:00:00', 'MV2506010001', '2025-06-01 22:00:00', 'PDA-0001', '2025-06-02 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250601010005116251', 'BX000012', 'P280338Q100S250601019012116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-01', '01', '116251', '', 0, '2025-06-02', '08:00:00', 'MV2506010001', '2025-06-01 22:00:00', 'PDA-0001', '2025-06-02 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250602010006116251', 'BX000013', 'P280338Q100S250602019013116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-02', '01', '116251', '', 0, '2025-06-03', '08:00:00', 'MV2506020001', '2025-06-02 22:00:00', 'PDA-0001', '2025-06-03 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250602010007116251', 'BX000013', 'P280338Q100S250602019013116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-02', '01', '116251', '', 0, '2025-06-03', '08:00:00', 'MV2506020001', '2025-06-02 22:00:00', 'PDA-0001', '2025-06-03 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250602010008116251', 'BX000014', 'P280338Q100S250602019014116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-02', '01', '116251', '', 0, '2025-06-03', '08:00:00', 'MV2506020001', '2025-06-02 22:00:00', 'PDA-0001', '2025-06-03 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250602010009116251', 'BX000014', 'P280338Q100S250602019014116251', 'MI', '9240', 'C-02-01', '', '', '', '',
   '2025-06-02', '01', '116251', '', 0, '2025-06-03', '08:00:00', 'MV2506020001', '2025-06-02 22:00:00', 'PDA-0001', '2025-06-03 08:00:00'),
  ('6020', 'SHP', 'D280338-BL', 50, 'P280338Q50S250603010010116251', 'BX000015', 'P280338Q100S250603019015116251', 'MI', '9240', '', '', '', '', '',
   '2025-06-03', '01', '116251', '', 0, '2025-06-04', '08:00:00', 'MV2506030001', '2025-06-03 22:00:00', 'PDA-0001', '2025-06-04 08:00:00'),
  ('6020', 'SHP', 'D280337-GY', 50, 'P280337Q50S250603010006116251', 'BX000015', 'P280338Q100S250603019015116251', 'MI', '9240', '', '', '', '', '',
   '2025-06-03', '01', '116251', '', 0, '2025-06-04', '08:00:00', 'MV2506030001', '2025-06-03 22:00:00', 'PDA-0001', '2025-06-04 08:00:00'),
  ('6020', 'INV', 'KM-P60001', 100, 'P960001Q100S250510010001116300', '', '', 'MI', '1000', '', '', '', '', '',
   '2025-05-10', '01', '116300', '181500040', 1, '2025-05-12', '09:00:00', '', '', 'PDA-0001', '2025-05-12 09:00:00'),
  ('6020', 'INV', 'KM-P60001', 100, 'P960001Q100S250512010002116300', '', '', 'MI', '8240', '', '', '', '', '',
   '2025-05-12', '01', '116300', '181500040', 1, '2025-05-13', '09:00:00', '', '', 'demo', '2025-06-04 07:55:00');

INSERT INTO ship_order (ship_order, plant, customer_id, location_id, mcode, plan_qty, order_date) VALUES
  ('SO-250005', '6020', 'C100', 'D02', 'D280338-BL', 200, date('now', 'localtime')),
  ('SO-250006', '6020', 'C200', 'D11', 'D280338-BL', 300, date('now', 'localtime'));

INSERT INTO picking (ship_order, lot_id, qty, picking_date, picking_time, user_id)
SELECT 'SO-250005', lot_id, qty, '2025-06-04', '09:10:00', 'demo' FROM lot WHERE pqs = 'P280338Q100S250528010001116251';

INSERT INTO out_plan (out_no, plant, out_type, out_date, step, from_plant, from_slcode, to_plant, to_slcode, in_user, in_dt) VALUES
  ('O6020-0004', '6020', 'S', date('now', 'localtime'), 'A', '6020', '1000', '6020', '8240', 'planner',
   date('now', 'localtime') || ' 07:45:00');

INSERT INTO out_line (out_no, out_seq, mcode, qty, remark) VALUES
  ('O6020-0004', 1, 'KM-P60001', 100, 'Issued, to be returned');

INSERT INTO issue (lot_id, out_no, out_seq, qty, from_slcode, to_slcode, confirm_yn, edit_user, edit_dt, confirm_user, confirm_dt)
SELECT lot_id, 'O6020-0004', 1, qty, '1000', '8240', 'Y', 'demo', '2025-06-04 07:55:00', 'demo', '2025-06-04 08:20:00'
FROM lot WHERE pqs = 'P960001Q100S250512010002116300';
