#!/usr/bin/python3
"""The MySQL 8.0 login stand-in against clients nobody here wrote: Debian's mariadb client and
PyMySQL, each login method, with the server's caching_sha2_password cache empty (cold) and filled
by the login before (warm), with the right password and a wrong one, and an account whose method
neither client has. Every case starts a stand-in of its own on a free port and ends it; each line
printed is one case and what the client saw."""

import os
import re
import subprocess
import sys
import tempfile

import pymysql

HERE = os.path.dirname(os.path.abspath(__file__))
STANDIN = os.path.join(HERE, "mysql8_login_standin.py")

ACCOUNTS = {
    "caching_sha2_password": ("sha2_user", "Sha2-Secret"),
    "sha256_password": ("sha256_user", "Sha256-Secret"),
    "mysql_native_password": ("native_user", "Native-Secret"),
}
# A method no client here has: the stand-in switches to it, and the client gives up.
LACKING = ("lacking_user", "a_method_clients_lack", "Lacking-Secret")
LACKING_SEEN = {
    "mariadb": "ERROR 1045 (28000): Plugin a_method_clients_lack could not be loaded: ",
    "pymysql": "OperationalError 2059: Authentication plugin 'b'a_method_clients_lack'' not configured",   # sic
}
# The path through the login each case must take, as the stand-in records it.
PATHS = {
    ("caching_sha2_password", "cold"): "full path (RSA)",
    ("caching_sha2_password", "warm"): "fast path (cached)",
    ("sha256_password", "cold"): "RSA",
    ("sha256_password", "warm"): "RSA",
    ("mysql_native_password", "cold"): "scramble",
    ("mysql_native_password", "warm"): "scramble",
}
# A wrong password on a warm account fails the fast check and goes the full way, as in MySQL.
WRONG_PATHS = {**PATHS, ("caching_sha2_password", "warm"): "full path (RSA)"}
# What each client sends of its own after logging in, before the statement it is given.
OWN_STATEMENTS = {"mariadb": [], "pymysql": ["SET AUTOCOMMIT = 0"]}


class Standin:
    def __init__(self, record):
        accounts = [f"--account={user}:{method}:{password}" for method, (user, password) in ACCOUNTS.items()]
        accounts.append("--account={}:{}:{}".format(*LACKING))
        self.process = subprocess.Popen([sys.executable, STANDIN, "--port=0", f"--record={record}", *accounts],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            self.stop()
            raise RuntimeError(f"the stand-in did not start: {line!r}")
        self.port = int(line.rsplit(":", 1)[1])

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def mariadb(port, user, password, statement):
    # The stand-in speaks no TLS; the client, told so, takes the RSA way as with such a MySQL.
    run = subprocess.run(["mariadb", "--no-defaults", "--skip-ssl", "-h127.0.0.1", f"-P{port}", f"-u{user}",
                          f"-p{password}", "-vvv", "toko_1_3", "-e", statement],
                         capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return run.stderr.strip()
    for line in run.stdout.splitlines():
        said = re.fullmatch(r"(Query OK, \d+ rows? affected|\d+ rows? in set)( \(.* sec\))?", line)
        if said:
            return said.group(1)
    return run.stdout


def python_client(port, user, password, statement):
    try:
        connection = pymysql.connect(host="127.0.0.1", port=port, user=user, password=password,
                                     database="toko_1_3", connect_timeout=30)
    except pymysql.err.OperationalError as error:
        number, message = error.args
        return f"OperationalError {number}: {message}"
    with connection:
        with connection.cursor() as cursor:
            affected = cursor.execute(statement)
    return f"Query OK, {affected} rows affected" if statement.startswith("update") else f"{affected} rows in set"


CLIENTS = {"mariadb": mariadb, "pymysql": python_client}


def logins(record):
    """Per connection: (user, the login line, the statements after it)."""
    sessions = {}
    with open(record, encoding="utf-8") as lines:
        for line in lines:
            connection, user, command, argument = line.rstrip("\n").split("\t", 3)
            session = sessions.setdefault(connection, [user, None, []])
            if command == "Connect":
                session[1] = argument
            elif command == "Query":
                session[2].append(argument)
    return list(sessions.values())


def run_case(client, method, cache, right, case_number, folder):
    user, password = ACCOUNTS[method]
    statement = f'update setup_perusahaan set urlserver="http://case-{case_number}:8011"'
    record = os.path.join(folder, f"record-{case_number}")
    standin = Standin(record)
    try:
        if cache == "warm":
            warmed = CLIENTS[client](standin.port, user, password, "select kode, urlserver from setup_perusahaan")
            if warmed != "2 rows in set":
                return False, f"the warming login failed: {warmed}"
        seen = CLIENTS[client](standin.port, user, password if right else password + "-wrong", statement)
    finally:
        standin.stop()
    sessions = logins(record)
    login = sessions[-1]
    path = (PATHS if right else WRONG_PATHS)[(method, cache)]
    if right:
        wanted_login = f"{method} {path}: accepted"
        wanted_seen = "Query OK, 2 rows affected"
        wanted_statements = OWN_STATEMENTS[client] + [statement]
    else:
        wanted_login = f"{method} {path}: denied"
        denied = f"Access denied for user '{user}'@'localhost' (using password: YES)"
        wanted_seen = f"ERROR 1045 (28000): {denied}" if client == "mariadb" else f"OperationalError 1045: {denied}"
        wanted_statements = []
    problems = []
    if seen != wanted_seen:
        problems.append(f"the client saw {seen!r}, not {wanted_seen!r}")
    if login[1] != wanted_login:
        problems.append(f"the login went {login[1]!r}, not {wanted_login!r}")
    if login[2] != wanted_statements:
        problems.append(f"the server got {login[2]!r}, not {wanted_statements!r}")
    return not problems, "; ".join(problems) or f"{seen} [{login[1]}]"


def run_lacking_method_case(client, case_number, folder):
    user, _, password = LACKING
    record = os.path.join(folder, f"record-{case_number}")
    standin = Standin(record)
    try:
        seen = CLIENTS[client](standin.port, user, password, "select kode, urlserver from setup_perusahaan")
    finally:
        standin.stop()
    problems = []
    if not seen.startswith(LACKING_SEEN[client]):
        problems.append(f"the client saw {seen!r}, not {LACKING_SEEN[client]!r}...")
    # The client may still answer the switch (it is refused) or hang up; either way nothing gets in.
    sessions = logins(record)
    if any(login[1].endswith(": accepted") or login[2] for login in sessions):
        problems.append(f"the server recorded {sessions!r}")
    return not problems, "; ".join(problems) or seen.split("\n")[0]


def main():
    failed = 0
    number = 0
    with tempfile.TemporaryDirectory(prefix="tarsilo-mysql8-") as folder:
        for client in CLIENTS:
            for method in ACCOUNTS:
                for cache in ("cold", "warm"):
                    for right in (True, False):
                        number += 1
                        passed, what = run_case(client, method, cache, right, number, folder)
                        failed += not passed
                        print(f"{'ok  ' if passed else 'FAIL'} {client:8} {method:22} {cache} "
                              f"{'right' if right else 'wrong'} password: {what}", flush=True)
            number += 1
            passed, what = run_lacking_method_case(client, number, folder)
            failed += not passed
            print(f"{'ok  ' if passed else 'FAIL'} {client:8} {LACKING[1]}, which it lacks: {what}", flush=True)
    print(f"{number - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
