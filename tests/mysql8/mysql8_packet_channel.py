"""The MySQL wire framing of one connection: 3-byte length, 1-byte sequence number, payload."""

import struct


class ConnectionClosed(Exception):
    pass


def lenenc_int(value):
    if value < 251:
        return bytes([value])
    if value < 1 << 16:
        return b"\xfc" + struct.pack("<H", value)
    if value < 1 << 24:
        return b"\xfd" + struct.pack("<I", value)[:3]
    return b"\xfe" + struct.pack("<Q", value)


def lenenc_str(data):
    return lenenc_int(len(data)) + data


def read_lenenc_int(data, pos):
    first = data[pos]
    if first < 251:
        return first, pos + 1
    size = {0xFC: 2, 0xFD: 3, 0xFE: 8}[first]
    return int.from_bytes(data[pos + 1:pos + 1 + size], "little"), pos + 1 + size


def read_nul_str(data, pos):
    end = data.index(b"\0", pos)
    return data[pos:end], end + 1


class PacketChannel:
    def __init__(self, sock):
        self._sock = sock
        self.sequence = 0

    def _read_exact(self, count):
        chunks = []
        while count:
            chunk = self._sock.recv(count)
            if not chunk:
                raise ConnectionClosed()
            chunks.append(chunk)
            count -= len(chunk)
        return b"".join(chunks)

    def read(self):
        payload = b""
        while True:
            header = self._read_exact(4)
            length = int.from_bytes(header[:3], "little")
            self.sequence = (header[3] + 1) & 0xFF
            payload += self._read_exact(length)
            if length < 0xFFFFFF:
                return payload

    def write(self, payload):
        while True:
            part, payload = payload[:0xFFFFFF], payload[0xFFFFFF:]
            self._sock.sendall(len(part).to_bytes(3, "little") + bytes([self.sequence]) + part)
            self.sequence = (self.sequence + 1) & 0xFF
            if len(part) < 0xFFFFFF:
                return

    def start_command(self):
        self.sequence = 0
