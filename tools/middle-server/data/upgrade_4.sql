-- Schema 4, run after upgrade_3.sql on a new database and on a database of schema 2 or 3.

-- The address the user's current login came from: a PDA id's calls are taken only from there
-- (see TFunctionRunner). A login of an older database is current nowhere: its handheld logs in
-- again.
ALTER TABLE pda_user ADD COLUMN login_address TEXT NOT NULL DEFAULT '';

-- A user whose login the operator has withdrawn (marvolt-middle --disable-user).
ALTER TABLE pda_user ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
