-- A small shop: tables with keys and checks, a view, sequences, functions and a trigger.
CREATE TABLE customers (
  customer_id serial PRIMARY KEY,
  name varchar(80) NOT NULL,
  email varchar(120) UNIQUE,
  created timestamp NOT NULL DEFAULT now()
);
CREATE TABLE products (
  product_id serial PRIMARY KEY,
  title text NOT NULL,
  price numeric(10,2) NOT NULL CHECK (price >= 0),
  in_stock boolean NOT NULL DEFAULT true
);
CREATE TABLE orders (
  order_id serial PRIMARY KEY,
  customer_id integer NOT NULL REFERENCES customers ON DELETE CASCADE,
  ordered date NOT NULL DEFAULT current_date,
  total numeric(12,2) NOT NULL DEFAULT 0
);
CREATE TABLE order_lines (
  order_id integer REFERENCES orders ON DELETE CASCADE,
  line_no integer,
  product_id integer REFERENCES products,
  quantity integer NOT NULL CHECK (quantity > 0),
  PRIMARY KEY (order_id, line_no)
);
CREATE INDEX order_lines_product ON order_lines (product_id);
CREATE SEQUENCE invoice_numbers START 1000 INCREMENT 10;
CREATE VIEW order_totals AS
  SELECT o.order_id, c.name, sum(l.quantity * p.price) AS amount
  FROM orders o JOIN customers c USING (customer_id)
  JOIN order_lines l USING (order_id) JOIN products p USING (product_id)
  GROUP BY o.order_id, c.name;
CREATE FUNCTION line_amount(q integer, p numeric) RETURNS numeric AS 'SELECT $1 * $2' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION recalc_total() RETURNS trigger AS $$
BEGIN
  UPDATE orders SET total = (SELECT coalesce(sum(l.quantity * p.price), 0)
    FROM order_lines l JOIN products p USING (product_id) WHERE l.order_id = NEW.order_id)
  WHERE order_id = NEW.order_id;
  RETURN NEW;
END $$ LANGUAGE plpgsql;
CREATE TRIGGER order_lines_total AFTER INSERT OR UPDATE ON order_lines FOR EACH ROW EXECUTE FUNCTION recalc_total();
COMMENT ON TABLE customers IS 'People who buy';

INSERT INTO customers (name, email) VALUES ('Ada Park', 'ada@example.org'), ('Ben O''Neil', 'ben@example.org'), ('Chloé Martin', NULL);
INSERT INTO products (title, price) VALUES ('Kettle', 24.50), ('Teapot', 18.00), ('Mug', 6.25);
INSERT INTO orders (customer_id) VALUES (1), (2);
INSERT INTO order_lines VALUES (1, 1, 1, 1), (1, 2, 3, 4), (2, 1, 2, 2);
INSERT INTO products (title, price, in_stock) SELECT 'Item ' || g, g % 97 + 0.99, g % 5 <> 0 FROM generate_series(1, 500) g;
