#!/usr/bin/python3
"""A stand-in of a MySQL 8.0 server's login, for clients that have no MySQL 8 to log in to (Debian
ships none): the greeting with caching_sha2_password as the default method, the switch to an
account's own method, caching_sha2_password's fast path (its cache, per server, empty at start and
after FLUSH PRIVILEGES) and full path (public-key request, then RSA with OAEP), sha256_password,
mysql_native_password, and MySQL's ERR 1045 for a refused login. After the login it keeps the rows
of toko_1_3.setup_perusahaan, runs the shop's update on them and records every command it gets.

  mysql8_login_standin.py --account USER:METHOD:PASSWORD ... [--port 3306] [--record FILE]

A METHOD other than the three is sent in the switch request as it is, and whatever the client
answers is refused; --switch-to METHOD gives every account that method. Prints one line, "listening
on HOST:PORT", once it takes connections; runs until stopped (SIGTERM, SIGINT)."""

import argparse
import collections
import itertools
import os
import signal
import socketserver
import sys
import threading

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import rsa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mysql8_login_methods as methods  # noqa: E402
from mysql8_session import Mysql8Session  # noqa: E402
from mysql8_shop_data import ShopData  # noqa: E402

Account = collections.namedtuple("Account", "name method password")


class Mysql8LoginStandin(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True

    def __init__(self, address, accounts, switch_to, data, version, client_host):
        self._accounts = accounts
        self._switch_to = switch_to
        self._cache = {}
        self._cache_lock = threading.Lock()
        self._ids = itertools.count(8)
        self._client_host = client_host
        self.data = data
        self.version = version
        self.variables = {"version": version, "version_comment": "MySQL Community Server - GPL"}
        self.private_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
        self.public_key_pem = self.private_key.public_key().public_bytes(
            serialization.Encoding.PEM, serialization.PublicFormat.SubjectPublicKeyInfo)
        super().__init__(address, None)

    def finish_request(self, request, client_address):
        host = self._client_host or ("localhost" if client_address[0].startswith("127.") else client_address[0])
        Mysql8Session(request, host, next(self._ids), self).run()

    def account(self, name):
        # An unknown user goes the way of a default account that no password opens.
        account = self._accounts.get(name) or Account(name, methods.CACHING_SHA2, os.urandom(16).hex().encode())
        return account._replace(method=self._switch_to) if self._switch_to else account

    def cached(self, name):
        with self._cache_lock:
            return self._cache.get(name)

    def cache(self, name, stage2):
        with self._cache_lock:
            self._cache[name] = stage2

    def clear_cache(self):
        with self._cache_lock:
            self._cache.clear()


def parse_account(text):
    try:
        name, method, password = text.split(":", 2)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not USER:METHOD:PASSWORD: {text}")
    return Account(name, method, password.encode())


def parse_row(text):
    kode, _, url = text.partition("=")
    return kode, url


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=3306, help="0 takes a free one")
    parser.add_argument("--account", type=parse_account, action="append", default=[], required=True)
    parser.add_argument("--switch-to", metavar="METHOD", help="every account's method, for a method clients lack")
    parser.add_argument("--row", type=parse_row, action="append", metavar="KODE=URL",
                        help="a row of setup_perusahaan (default: B-01 empty, B-02 http://old)")
    parser.add_argument("--record", metavar="FILE", help="where every command received is appended")
    parser.add_argument("--server-version", default="8.0.36")
    parser.add_argument("--client-host", help="the host in access-denied messages (default: localhost for loopback)")
    args = parser.parse_args()

    data = ShopData(args.row or [("B-01", ""), ("B-02", "http://old")], args.record)
    accounts = {a.name: a for a in args.account}
    server = Mysql8LoginStandin((args.host, args.port), accounts, args.switch_to, data, args.server_version,
                                args.client_host)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    host, port = server.server_address[:2]
    print(f"listening on {host}:{port}", flush=True)
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
