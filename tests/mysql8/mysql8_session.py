"""One client connection to the stand-in: MySQL 8.0's greeting and login exchange, then the few
commands a shop program and the outside test clients send."""

import os
import re
import struct

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding

import mysql8_login_methods as methods
from mysql8_packet_channel import (ConnectionClosed, PacketChannel, lenenc_int, lenenc_str,
                                   read_lenenc_int, read_nul_str)

CLIENT_LONG_PASSWORD = 1
CLIENT_FOUND_ROWS = 1 << 1
CLIENT_CONNECT_WITH_DB = 1 << 3
CLIENT_COMPRESS = 1 << 5
CLIENT_PROTOCOL_41 = 1 << 9
CLIENT_SSL = 1 << 11
CLIENT_SECURE_CONNECTION = 1 << 15
CLIENT_PLUGIN_AUTH = 1 << 19
CLIENT_CONNECT_ATTRS = 1 << 20
CLIENT_PLUGIN_AUTH_LENENC_CLIENT_DATA = 1 << 21
CLIENT_SESSION_TRACK = 1 << 23
CLIENT_DEPRECATE_EOF = 1 << 24
CLIENT_OPTIONAL_RESULTSET_METADATA = 1 << 25
CLIENT_ZSTD_COMPRESSION = 1 << 26
CLIENT_QUERY_ATTRIBUTES = 1 << 27

# What MySQL 8.0 offers (0xffff, extended 0xdfff), less TLS and compression, which the stand-in
# does not speak: a server without TLS is the one where caching_sha2_password needs its RSA step.
SERVER_CAPABILITIES = 0xDFFFFFFF & ~(CLIENT_SSL | CLIENT_COMPRESS | CLIENT_ZSTD_COMPRESSION)
SERVER_STATUS_AUTOCOMMIT = 2
UTF8MB4_0900_AI_CI = 255

COM_QUIT, COM_INIT_DB, COM_QUERY, COM_PING, COM_RESET_CONNECTION = 0x01, 0x02, 0x03, 0x0E, 0x1F

FAST_AUTH_SUCCESS = b"\x03"
PERFORM_FULL_AUTHENTICATION = b"\x04"
CACHING_SHA2_REQUEST_PUBLIC_KEY = b"\x02"
SHA256_REQUEST_PUBLIC_KEY = b"\x01"

UPDATE_URL = re.compile(r"\s*update\s+(?:`?toko_1_3`?\.)?`?setup_perusahaan`?\s+set\s+`?urlserver`?\s*=\s*"
                        r"(?:\"((?:[^\"\\]|\\.)*)\"|'((?:[^'\\]|\\.)*)')\s*;?\s*", re.I | re.S)
SELECT_ROWS = re.compile(r"\s*select\s+(kode\s*,\s*urlserver|urlserver|kode)\s+from\s+(?:`?toko_1_3`?\.)?"
                         r"`?setup_perusahaan`?(?:\s+where\s+urlserver\s*=\s*'([^'\\]*)')?"
                         r"(?:\s+order\s+by\s+kode)?\s*;?\s*", re.I)
SELECT_VARIABLE = re.compile(r"\s*select\s+@@(?:session\.)?(\w+)(?:\s+limit\s+1)?\s*;?\s*", re.I)
NO_EFFECT = re.compile(r"\s*(set\s|commit|rollback|begin|start\s+transaction)", re.I)
FLUSH_PRIVILEGES = re.compile(r"\s*flush\s+privileges\s*;?\s*", re.I)


def _scramble():
    # As MySQL makes it: 20 bytes of 7 bits, none of them NUL or '$'.
    out = bytearray()
    for b in os.urandom(20):
        b &= 0x7F
        if b in (0, ord("$")):
            b += 1
        out.append(b)
    return bytes(out)


class Mysql8Session:
    def __init__(self, sock, client_host, connection_id, server):
        self._channel = PacketChannel(sock)
        self._host = client_host
        self._id = connection_id
        self._server = server
        self._nonce = _scramble()
        self._caps = 0
        self._user = ""

    def run(self):
        try:
            if self._login():
                self._serve_commands()
        except ConnectionClosed:
            pass

    # --- login ---

    def _greeting(self):
        nonce = self._nonce
        return (b"\x0a" + self._server.version.encode() + b"\0" + struct.pack("<I", self._id) + nonce[:8] + b"\0"
                + struct.pack("<H", SERVER_CAPABILITIES & 0xFFFF) + bytes([UTF8MB4_0900_AI_CI])
                + struct.pack("<H", SERVER_STATUS_AUTOCOMMIT) + struct.pack("<H", SERVER_CAPABILITIES >> 16)
                + bytes([len(nonce) + 1]) + b"\0" * 10 + nonce[8:] + b"\0"
                + methods.CACHING_SHA2.encode() + b"\0")

    def _parse_handshake_response(self, data):
        caps = struct.unpack_from("<I", data, 0)[0]
        if not caps & CLIENT_PROTOCOL_41:
            raise ConnectionClosed()
        pos = 32
        user, pos = read_nul_str(data, pos)
        if caps & CLIENT_PLUGIN_AUTH_LENENC_CLIENT_DATA:
            size, pos = read_lenenc_int(data, pos)
        elif caps & CLIENT_SECURE_CONNECTION:
            size, pos = data[pos], pos + 1
        else:
            size = data.index(b"\0", pos) - pos
        auth, pos = data[pos:pos + size], pos + size
        if not caps & CLIENT_SECURE_CONNECTION and not caps & CLIENT_PLUGIN_AUTH_LENENC_CLIENT_DATA:
            pos += 1
        database = b""
        if caps & CLIENT_CONNECT_WITH_DB and pos < len(data):
            database, pos = read_nul_str(data, pos)
        plugin = b""
        if caps & CLIENT_PLUGIN_AUTH and pos < len(data):
            plugin, pos = read_nul_str(data, pos)
        return caps & SERVER_CAPABILITIES, user.decode(), auth, database.decode(), plugin.decode()

    def _login(self):
        self._channel.write(self._greeting())
        caps, user, auth, database, client_method = self._parse_handshake_response(self._channel.read())
        self._caps, self._user = caps, user
        account = self._server.account(user)
        password_used = len(auth) > 0
        if client_method != account.method:
            self._channel.write(b"\xfe" + account.method.encode() + b"\0" + self._nonce + b"\0")
            auth = self._channel.read()
            password_used = len(auth) > 0
        if account.method == methods.NATIVE:
            accepted, path = self._native(account, auth), "scramble"
        elif account.method == methods.CACHING_SHA2:
            accepted, path = self._caching_sha2(account, auth)
        elif account.method == methods.SHA256:
            accepted, path = self._sha256(account, auth)
        else:
            accepted, path = False, "method unknown to the stand-in"
        self._server.data.record(self._id, user, "Connect",
                                 f"{account.method} {path}: {'accepted' if accepted else 'denied'}")
        if not accepted:
            self._error(1045, "28000", f"Access denied for user '{user}'@'{self._host}' "
                                       f"(using password: {'YES' if password_used else 'NO'})")
            return False
        if database and database != self._server.data.DATABASE:
            self._error(1049, "42000", f"Unknown database '{database}'")
            return False
        self._ok()
        return True

    def _native(self, account, auth):
        if not account.password:
            return auth == b""
        return auth == methods.native_scramble(account.password, self._nonce)

    def _more_data(self, data):
        self._channel.write(b"\x01" + data)

    def _caching_sha2(self, account, auth):
        if auth in (b"", b"\0"):
            return not account.password, "empty password"
        stage2 = self._server.cached(account.name)
        if stage2 is not None and methods.caching_sha2_fast_check(stage2, self._nonce, auth):
            self._more_data(FAST_AUTH_SUCCESS)
            return True, "fast path (cached)"
        self._more_data(PERFORM_FULL_AUTHENTICATION)
        password = self._rsa_password(CACHING_SHA2_REQUEST_PUBLIC_KEY)
        accepted = password is not None and password == account.password
        if accepted:
            self._server.cache(account.name, methods.caching_sha2_stage2(password))
        return accepted, "full path (RSA)"

    def _sha256(self, account, auth):
        if auth in (b"", b"\0"):
            return not account.password, "empty password"
        if auth == SHA256_REQUEST_PUBLIC_KEY:
            self._more_data(self._server.public_key_pem)
            auth = self._channel.read()
        password = self._decrypt(auth)
        return password is not None and password == account.password, "RSA"

    def _rsa_password(self, request):
        packet = self._channel.read()
        if packet == request:
            self._more_data(self._server.public_key_pem)
            packet = self._channel.read()
        return self._decrypt(packet)

    def _decrypt(self, packet):
        oaep = padding.OAEP(mgf=padding.MGF1(algorithm=hashes.SHA1()), algorithm=hashes.SHA1(), label=None)
        try:
            plain = self._server.private_key.decrypt(packet, oaep)
        except ValueError:
            return None
        return methods.unmask_password(plain, self._nonce)

    # --- replies ---

    def _error(self, number, state, message):
        self._channel.write(b"\xff" + struct.pack("<H", number) + b"#" + state.encode() + message.encode())

    def _ok(self, affected=0, info="", header=b"\x00"):
        payload = header + lenenc_int(affected) + lenenc_int(0) + struct.pack("<HH", SERVER_STATUS_AUTOCOMMIT, 0)
        if info:
            payload += lenenc_str(info.encode()) if self._caps & CLIENT_SESSION_TRACK else info.encode()
        self._channel.write(payload)

    def _eof(self):
        if self._caps & CLIENT_DEPRECATE_EOF:
            self._ok(header=b"\xfe")
        else:
            self._channel.write(b"\xfe" + struct.pack("<HH", 0, SERVER_STATUS_AUTOCOMMIT))

    def _result_set(self, names, rows):
        self._channel.write(lenenc_int(len(names)))
        if self._caps & CLIENT_OPTIONAL_RESULTSET_METADATA:
            self._channel.write(b"\x01")
        for name in names:
            table = b"setup_perusahaan" if name in ("kode", "urlserver") else b""
            schema = self._server.data.DATABASE.encode() if table else b""
            self._channel.write(lenenc_str(b"def") + lenenc_str(schema) + lenenc_str(table) + lenenc_str(table)
                                + lenenc_str(name.encode()) + lenenc_str(name.encode()) + b"\x0c"
                                + struct.pack("<HIBHB", UTF8MB4_0900_AI_CI, 800, 0xFD, 0, 0) + b"\0\0")
        if not self._caps & CLIENT_DEPRECATE_EOF:
            self._eof()
        for row in rows:
            self._channel.write(b"".join(b"\xfb" if v is None else lenenc_str(v.encode()) for v in row))
        self._eof()

    # --- commands ---

    def _serve_commands(self):
        while True:
            self._channel.start_command()
            packet = self._channel.read()
            command, body = packet[0], packet[1:]
            if command == COM_QUIT:
                self._server.data.record(self._id, self._user, "Quit")
                return
            if command == COM_QUERY:
                self._query(self._query_text(body))
            elif command == COM_INIT_DB:
                self._server.data.record(self._id, self._user, "Init DB", body.decode(errors="replace"))
                if body.decode(errors="replace") == self._server.data.DATABASE:
                    self._ok()
                else:
                    self._error(1049, "42000", f"Unknown database '{body.decode(errors='replace')}'")
            elif command in (COM_PING, COM_RESET_CONNECTION):
                self._ok()
            else:
                self._error(1047, "08S01", "Unknown command")

    def _query_text(self, body):
        if self._caps & CLIENT_QUERY_ATTRIBUTES:
            count, pos = read_lenenc_int(body, 0)
            _, pos = read_lenenc_int(body, pos)
            if count:
                raise ConnectionClosed()   # no client here sends query attributes
            body = body[pos:]
        return body.decode("utf-8", errors="replace")

    def _query(self, text):
        data = self._server.data
        data.record(self._id, self._user, "Query", text)
        update = UPDATE_URL.fullmatch(text)
        if update:
            url = update.group(1) if update.group(1) is not None else update.group(2)
            matched, changed = data.set_url(re.sub(r"\\(.)", r"\1", url))
            affected = matched if self._caps & CLIENT_FOUND_ROWS else changed
            self._ok(affected, f"Rows matched: {matched}  Changed: {changed}  Warnings: 0")
            return
        select = SELECT_ROWS.fullmatch(text)
        if select:
            names = [n.strip().lower() for n in select.group(1).split(",")]
            rows = [tuple(r[0 if n == "kode" else 1] for n in names) for r in data.rows()
                    if select.group(2) is None or r[1] == select.group(2)]
            self._result_set(names, rows)
            return
        variable = SELECT_VARIABLE.fullmatch(text)
        if variable and variable.group(1).lower() in self._server.variables:
            name = variable.group(0).strip().rstrip(";")
            name = re.sub(r"(?i)^select\s+|\s+limit\s+1$", "", name)
            self._result_set([name], [(self._server.variables[variable.group(1).lower()],)])
            return
        if FLUSH_PRIVILEGES.fullmatch(text):
            self._server.clear_cache()   # as MySQL's FLUSH PRIVILEGES empties caching_sha2_password's cache
            self._ok()
            return
        if NO_EFFECT.match(text):
            self._ok()
            return
        self._error(1235, "42000", "This version of MySQL doesn't yet support 'this statement in the stand-in'")
