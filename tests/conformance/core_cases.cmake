# The store, records and exchange-format cases.
