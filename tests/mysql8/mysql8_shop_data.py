"""What the stand-in's database holds: the rows of toko_1_3.setup_perusahaan, and the record of every
command it received, one line each: connection id, user, command, argument (tabs and line breaks in
the argument written as \\t and \\n)."""

import threading


class ShopData:
    DATABASE = "toko_1_3"

    def __init__(self, rows, record_path):
        self._rows = [list(row) for row in rows]   # [kode, urlserver]
        self._lock = threading.Lock()
        self._record = open(record_path, "a", encoding="utf-8") if record_path else None

    def record(self, connection_id, user, command, argument=""):
        if not self._record:
            return
        argument = argument.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
        with self._lock:
            self._record.write(f"{connection_id}\t{user}\t{command}\t{argument}\n")
            self._record.flush()

    def set_url(self, url):
        """(rows matched, rows changed), as MySQL counts them for an UPDATE without WHERE."""
        with self._lock:
            changed = 0
            for row in self._rows:
                if row[1] != url:
                    row[1] = url
                    changed += 1
            return len(self._rows), changed

    def rows(self):
        with self._lock:
            return [tuple(row) for row in self._rows]
