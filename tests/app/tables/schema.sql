-- Tables of every shape the browser shows: keys of each kind, named and unnamed, on one and two
-- columns; inheritance; a partitioned table; names with quotes and blanks; a user table whose
-- name merely begins with "pg"; and a name held by two schemas of the search path.
CREATE TABLE parent_a (id int PRIMARY KEY, name varchar(20) NOT NULL UNIQUE, price numeric(10,2) DEFAULT 0,
  CONSTRAINT positive CHECK (price >= 0));
CREATE TABLE parent_b (code char(3), region text, PRIMARY KEY (code, region));
CREATE TABLE child (extra int) INHERITS (parent_a);
CREATE TABLE orders (id int CHECK (id > 0), a_id int REFERENCES parent_a, b_code char(3), b_region text,
  CONSTRAINT fk_b FOREIGN KEY (b_code, b_region) REFERENCES parent_b, UNIQUE (b_code, b_region));
CREATE TABLE events (at date NOT NULL, v int) PARTITION BY RANGE (at);
CREATE TABLE events_2026 PARTITION OF events FOR VALUES FROM ('2026-01-01') TO ('2027-01-01');
CREATE TABLE "odd ""q'uote" ("col ""x' y" int, "b c" text);
CREATE TABLE pgbench_like (n int);
CREATE SCHEMA other;
CREATE TABLE other.parent_b (z int);
CREATE SCHEMA hidden;
CREATE TABLE hidden.not_on_path (z int);
INSERT INTO parent_a VALUES (1, 'one', 1.5), (2, 'two', 2);
