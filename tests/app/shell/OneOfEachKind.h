#pragma once
// A small schema with one object of each kind the browsers list, for the tests that open them all.
inline constexpr const char* kOneOfEachKind =
    "CREATE TABLE parts(id int PRIMARY KEY, name text CHECK (name <> ''));"
    "CREATE TABLE orders(id serial PRIMARY KEY, part int REFERENCES parts);"
    "CREATE INDEX orders_part ON orders(part); CREATE VIEW part_names AS SELECT name FROM parts;"
    "CREATE FUNCTION twice(int) RETURNS int LANGUAGE sql AS 'SELECT $1 * 2';"
    "CREATE SEQUENCE counter;"
    "CREATE FUNCTION stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;"
    "CREATE TRIGGER orders_stamp BEFORE INSERT ON orders FOR EACH ROW EXECUTE FUNCTION stamp()";
