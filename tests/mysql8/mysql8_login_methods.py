"""What each client login method sends, computed from the password the way the client does, and the
server's checks of it."""

import hashlib

NATIVE = "mysql_native_password"
CACHING_SHA2 = "caching_sha2_password"
SHA256 = "sha256_password"
KNOWN = (NATIVE, CACHING_SHA2, SHA256)


def _xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


def native_scramble(password, nonce):
    stage1 = hashlib.sha1(password).digest()
    return _xor(stage1, hashlib.sha1(nonce + hashlib.sha1(stage1).digest()).digest())


def caching_sha2_stage2(password):
    """What the server keeps in its cache for an account after a full login: SHA256(SHA256(password))."""
    return hashlib.sha256(hashlib.sha256(password).digest()).digest()


def caching_sha2_fast_check(stage2, nonce, response):
    if len(response) != 32:
        return False
    stage1 = _xor(response, hashlib.sha256(stage2 + nonce).digest())
    return hashlib.sha256(stage1).digest() == stage2


def unmask_password(plain, nonce):
    """The RSA-decrypted block is (password + NUL) XOR the nonce, repeated; None unless it ends in NUL."""
    unmasked = bytes(b ^ nonce[i % len(nonce)] for i, b in enumerate(plain))
    if not unmasked.endswith(b"\0"):
        return None
    return unmasked[:-1]
