-- Schema 3, run after schema.sql on a new database and on a database of schema 2.

-- When the user's handheld last logged in or wrote (UTC): writes are taken from its PDA id only
-- while this is recent (see TFunctionRunner). A login of an older database counts as its last
-- activity.
ALTER TABLE pda_user ADD COLUMN last_active TEXT NOT NULL DEFAULT '';
UPDATE pda_user SET last_active = datetime(last_login, 'utc') WHERE last_login <> '';

-- The racks of the mould store, where Mold Inbound puts a mould; an older database takes the
-- racks its moulds stand on.
CREATE TABLE mold_rack (rack TEXT PRIMARY KEY);
INSERT INTO mold_rack (rack) SELECT DISTINCT rack FROM mold WHERE rack <> '';

-- Request lines with the quantity issued to them: a lot returned from the line is no longer
-- issued, so a return reopens its line.
CREATE VIEW out_line_issued AS
SELECT d.*, (SELECT TOTAL(o.qty) FROM issue o
             WHERE o.out_no = d.out_no AND o.out_seq = d.out_seq AND o.returned = 0) AS issued_qty
FROM out_line d;
