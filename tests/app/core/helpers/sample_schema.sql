-- A lending library and its shop: tables, views, functions, triggers and sequences in two
-- schemas, for the helper views and the caches to work on.
CREATE SCHEMA sales;

CREATE TABLE branches(id serial PRIMARY KEY, name varchar(60) NOT NULL UNIQUE, opened date);
CREATE TABLE staff(id serial PRIMARY KEY, branch_id int REFERENCES branches, name text NOT NULL, salary numeric(10,2) CHECK (salary > 0));
CREATE TABLE shifts(id serial PRIMARY KEY, staff_id int REFERENCES staff, starts timestamp, ends timestamp, CHECK (ends > starts));
CREATE TABLE authors(id serial PRIMARY KEY, name varchar(100) NOT NULL, born int2);
CREATE TABLE publishers(id serial PRIMARY KEY, name varchar(100) NOT NULL, country char(2));
CREATE TABLE genres(id serial PRIMARY KEY, name varchar(40) UNIQUE);
CREATE TABLE books(id serial PRIMARY KEY, isbn char(13) UNIQUE, title varchar(200) NOT NULL, publisher_id int REFERENCES publishers,
                   pages int4 CHECK (pages > 0), price numeric(8,2) DEFAULT 0, added timestamptz DEFAULT now());
CREATE TABLE book_authors(book_id int REFERENCES books, author_id int REFERENCES authors, PRIMARY KEY (book_id, author_id));
CREATE TABLE book_genres(book_id int REFERENCES books, genre_id int REFERENCES genres, PRIMARY KEY (book_id, genre_id));
CREATE TABLE tags(id serial PRIMARY KEY, tag text);
CREATE TABLE book_tags(book_id int REFERENCES books, tag_id int REFERENCES tags);
CREATE TABLE members(id serial PRIMARY KEY, name text NOT NULL, email varchar(120), joined date DEFAULT current_date, active bool DEFAULT true);
CREATE TABLE loans(id serial PRIMARY KEY, book_id int REFERENCES books, member_id int REFERENCES members, lent date, due date, returned date);
CREATE TABLE reservations(id serial PRIMARY KEY, book_id int REFERENCES books, member_id int REFERENCES members, placed timestamp);
CREATE TABLE fines(id serial PRIMARY KEY, loan_id int REFERENCES loans, amount numeric(6,2), paid bool DEFAULT false);
CREATE TABLE reviews(id serial PRIMARY KEY, book_id int REFERENCES books, member_id int REFERENCES members, stars int2 CHECK (stars BETWEEN 1 AND 5), body text);
CREATE TABLE events(id serial PRIMARY KEY, branch_id int REFERENCES branches, title text, at timestamp);
CREATE TABLE event_bookings(event_id int REFERENCES events, member_id int REFERENCES members, seats int2 DEFAULT 1);
CREATE TABLE suppliers(id serial PRIMARY KEY, name text, phone varchar(30));
CREATE TABLE purchase_orders(id serial PRIMARY KEY, supplier_id int REFERENCES suppliers, ordered date);
CREATE TABLE purchase_lines(order_id int REFERENCES purchase_orders, book_id int REFERENCES books, qty int4, cost numeric(8,2));
CREATE TABLE audit_log(id bigserial PRIMARY KEY, happened timestamptz DEFAULT now(), who name DEFAULT current_user, what text);
CREATE TABLE settings(key varchar(40) PRIMARY KEY, value text);
CREATE TABLE "Reading Lists"(id serial PRIMARY KEY, "Owner" text, "Book Count" int4 DEFAULT 0);
CREATE TABLE measurements(taken date NOT NULL, reading float8) PARTITION BY RANGE (taken);
CREATE TABLE measurements_2024 PARTITION OF measurements FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');

CREATE TABLE sales.regions(id serial PRIMARY KEY, name text);
CREATE TABLE sales.customers(id serial PRIMARY KEY, region_id int REFERENCES sales.regions, name text NOT NULL, member_id int REFERENCES members);
CREATE TABLE sales.categories(id serial PRIMARY KEY, name text);
CREATE TABLE sales.products(id serial PRIMARY KEY, category_id int REFERENCES sales.categories, book_id int REFERENCES books, price numeric(8,2) CHECK (price >= 0));
CREATE TABLE sales.orders(id serial PRIMARY KEY, customer_id int REFERENCES sales.customers, placed timestamptz DEFAULT now(), total numeric(10,2));
CREATE TABLE sales."Order Lines"(order_id int REFERENCES sales.orders, product_id int REFERENCES sales.products, qty int4 CHECK (qty > 0));
CREATE TABLE sales.invoices(id serial PRIMARY KEY, order_id int REFERENCES sales.orders, issued date);
CREATE TABLE sales.payments(id serial PRIMARY KEY, invoice_id int REFERENCES sales.invoices, amount numeric(10,2), method varchar(20));
CREATE TABLE sales.shipments(id serial PRIMARY KEY, order_id int REFERENCES sales.orders, shipped date, carrier text);
CREATE TABLE sales.price_history(product_id int REFERENCES sales.products, price numeric(8,2), valid_from date);

CREATE INDEX books_title ON books(title);
CREATE INDEX loans_due ON loans(due) WHERE returned IS NULL;
CREATE INDEX orders_placed ON sales.orders(placed);

CREATE SEQUENCE ticket_seq START 100 INCREMENT 5 MAXVALUE 100000 CACHE 3;
CREATE SEQUENCE wrap_seq MINVALUE 1 MAXVALUE 10 CYCLE;
CREATE SEQUENCE sales.invoice_no AS bigint START 5000000000;
SELECT setval('ticket_seq', 105);
SELECT nextval('sales.invoice_no');

CREATE VIEW overdue_loans AS SELECT l.id, b.title, m.name FROM loans l JOIN books b ON b.id = l.book_id JOIN members m ON m.id = l.member_id WHERE l.returned IS NULL AND l.due < current_date;
CREATE VIEW book_catalogue AS SELECT b.id, b.title, string_agg(a.name, ', ') AS authors FROM books b LEFT JOIN book_authors ba ON ba.book_id = b.id LEFT JOIN authors a ON a.id = ba.author_id GROUP BY b.id, b.title;
CREATE VIEW active_members AS SELECT * FROM members WHERE active;
CREATE VIEW sales.order_totals AS SELECT o.id, sum(l.qty * p.price) AS total FROM sales.orders o JOIN sales."Order Lines" l ON l.order_id = o.id JOIN sales.products p ON p.id = l.product_id GROUP BY o.id;
CREATE VIEW sales.customer_orders AS SELECT c.name, count(o.id) AS orders FROM sales.customers c LEFT JOIN sales.orders o ON o.customer_id = c.id GROUP BY c.name;
CREATE MATERIALIZED VIEW genre_counts AS SELECT g.name, count(*) AS books FROM genres g JOIN book_genres bg ON bg.genre_id = g.id GROUP BY g.name;

CREATE FUNCTION book_count(int4) RETURNS int8 AS 'SELECT count(*) FROM book_authors WHERE author_id = $1' LANGUAGE sql;
CREATE FUNCTION member_label(int4, text) RETURNS text AS 'SELECT $2 || '' #'' || $1' LANGUAGE sql;
CREATE FUNCTION no_args() RETURNS int4 AS 'SELECT 1' LANGUAGE sql;
CREATE FUNCTION touch_audit() RETURNS trigger AS $$ BEGIN INSERT INTO audit_log(what) VALUES (TG_TABLE_NAME || ' ' || TG_OP); RETURN NEW; END $$ LANGUAGE plpgsql;
CREATE FUNCTION sales.check_total() RETURNS trigger AS $$ BEGIN IF NEW.total < 0 THEN RAISE EXCEPTION 'negative'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;
CREATE PROCEDURE archive_loans(before date) LANGUAGE sql AS 'DELETE FROM loans WHERE returned < before';

CREATE TRIGGER loans_audit AFTER INSERT OR UPDATE ON loans FOR EACH ROW EXECUTE FUNCTION touch_audit();
CREATE TRIGGER fines_audit AFTER INSERT ON fines FOR EACH ROW EXECUTE FUNCTION touch_audit();
CREATE TRIGGER members_audit AFTER DELETE ON members FOR EACH STATEMENT EXECUTE FUNCTION touch_audit();
CREATE TRIGGER orders_total BEFORE INSERT OR UPDATE ON sales.orders FOR EACH ROW EXECUTE FUNCTION sales.check_total();

COMMENT ON TABLE books IS 'Every title the library holds';
COMMENT ON COLUMN books.isbn IS 'ISBN-13';

INSERT INTO branches(name, opened) VALUES ('Central', '1990-01-01'), ('North', '2005-06-01');
INSERT INTO publishers(name, country) VALUES ('Penguin', 'GB'), ('Vintage', 'US');
INSERT INTO authors(name, born) VALUES ('Austen', 1775), ('Orwell', 1903), ('Le Guin', 1929);
INSERT INTO books(isbn, title, publisher_id, pages) VALUES ('9780141439518', 'Pride and Prejudice', 1, 480), ('9780451524935', '1984', 2, 328), ('9780441478125', 'The Left Hand of Darkness', 2, 304);
INSERT INTO book_authors VALUES (1, 1), (2, 2), (3, 3);
INSERT INTO members(name, email) VALUES ('Ann', 'ann@example.org'), ('Ben', NULL);
INSERT INTO loans(book_id, member_id, lent, due) VALUES (1, 1, '2024-01-01', '2024-01-15'), (2, 2, '2024-02-01', '2024-02-15');
INSERT INTO "Reading Lists"("Owner") SELECT 'reader ' || g FROM generate_series(1, 7) g;
INSERT INTO sales.regions(name) VALUES ('East'), ('West');
INSERT INTO sales."Order Lines" SELECT NULL, NULL, g FROM generate_series(1, 12) g;
INSERT INTO measurements VALUES ('2024-03-01', 1.5), ('2024-04-01', 2.5);
