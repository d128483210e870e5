#!/usr/bin/env python3
"""Measures of the cloud-save service, run by hand (not part of the tests):

  load  STORAGE   one minute of wrk at 200 connections on the loopback: 200 players, each
                  request a load (80 %) or a save (20 %) of a random player's record; prints
                  requests a second, latency median and 99th percentile, errors, and the
                  service's peak resident memory.
  kill            100 SIGKILLs of the service while 8 players save as fast as it answers; after
                  each restart every save the service had acknowledged must be there.

STORAGE is sqlite (a fresh file) or postgresql (the database of the PG* environment; run inside
pg_virtualenv, as server/measure/run does). Rate limits are switched off for the load: it comes
from one address and 200 players at thousands of requests a minute each.
"""

import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("ZIPLINE_CLOUD", os.path.join(ROOT, "build", "zipline-cloud"))
GAME = "com.ziplinerescue.game"
# Share of the load that saves (the rest loads).
SAVE_PERCENT = int(os.environ.get("MEASURE_SAVE_PERCENT", "20"))


def postgres_url():
    e = os.environ
    return "postgresql://%s:%s@%s:%s/%s" % (e.get("PGUSER", "postgres"), e.get("PGPASSWORD", ""),
                                             e.get("PGHOST", "localhost"), e.get("PGPORT", "5432"),
                                             e.get("PGDATABASE", "postgres"))


class Service:
    def __init__(self, db, extra=()):
        self.db = db
        self.extra = list(extra)
        self.proc = None
        self.url = None

    def start(self):
        self.proc = subprocess.Popen([BINARY, "--port", "0", "--db", self.db, "--user-rate", "0",
                                      "--address-rate", "0", "--auth-rate", "0"] + self.extra,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"(http://\S+)", line)
        if not m:
            raise SystemExit("the service did not start: %r" % line)
        self.url = m.group(1)

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


def call(url, method="GET", body=None, token=None, timeout=5):
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(url, data=data, method=method)
    if data is not None:
        req.add_header("Content-Type", "application/json")
    if token:
        req.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, json.loads(r.read() or b"null")
    except urllib.error.HTTPError as e:
        return e.code, None


def sign_up(url, name):
    # Sign-ups wait their turn for the memory-hard hash.
    status, body = call(url + "/auth/signup", "POST", {"name": name, "password": "measure password"}, timeout=120)
    if status != 201:
        raise SystemExit("sign-up of %s answered %s" % (name, status))
    return body["id"], body["token"]


def record(user, n):
    return json.dumps({"date": "12/26/2026", "userID": user, "totalLevel": n, "totalStarNormal": 0,
                       "dataArray": [time.time(), n, 0, 0], "levelStats": [[2, 3] * 60]})


def save(url, user, token, n):
    return call(url + "/datas", "POST", {"game_id": GAME, "user_id": user, "data": record(user, n)}, token)[0]


def fresh_db(storage, folder):
    if storage == "postgresql":
        subprocess.run(["psql", "-q", "-c", "DROP TABLE IF EXISTS records, sessions, accounts"], check=True)
        return postgres_url()
    return os.path.join(folder, "cloud.sqlite")


def peak_rss_kib(pid, stop, out):
    peak = 0
    while not stop.is_set():
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            break
        time.sleep(0.2)
    out.append(peak)


def load(storage, seconds=60, connections=200, players=200):
    folder = tempfile.mkdtemp(prefix="zipline-cloud-load-")
    svc = Service(fresh_db(storage, folder))
    svc.start()
    try:
        users = []
        lock = threading.Lock()

        def make(i):
            u = sign_up(svc.url, "load_%03d" % i)
            assert save(svc.url, u[0], u[1], 0) == 200
            with lock:
                users.append(u)

        # Four at a time: the service hashes four passwords at once.
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(4) as pool:
            list(pool.map(make, range(players)))
        if len(users) != players:
            raise SystemExit("only %d of %d players signed up" % (len(users), players))
        lua = os.path.join(folder, "mix.lua")
        with open(lua, "w") as f:
            f.write("local users = {\n")
            for uid, token in users:
                f.write('  {"%s", "%s"},\n' % (uid, token))
            f.write("}\n")
            f.write(r'''
local game = "%s"
local saves = 0
request = function()
  local u = users[math.random(#users)]
  local headers = {["Authorization"] = "Bearer " .. u[2]}
  if math.random(100) <= %d then
    saves = saves + 1
    headers["Content-Type"] = "application/json"
    local rec = '{\\"date\\":\\"12/26/2026\\",\\"userID\\":\\"' .. u[1] .. '\\",\\"totalLevel\\":' .. saves .. ',\\"dataArray\\":[0,' .. saves .. ',0,0]}'
    local body = '{"game_id":"' .. game .. '","user_id":"' .. u[1] .. '","data":"' .. rec .. '"}'
    return wrk.format("POST", "/datas", headers, body)
  end
  return wrk.format("GET", "/datas/user/" .. u[1] .. "/game/" .. game, headers)
end
''' % (GAME, SAVE_PERCENT))
        stop = threading.Event()
        peak = []
        watcher = threading.Thread(target=peak_rss_kib, args=(svc.proc.pid, stop, peak))
        watcher.start()
        out = subprocess.run(["wrk", "-t4", "-c%d" % connections, "-d%ds" % seconds, "--latency", "-s", lua,
                              svc.url], capture_output=True, text=True).stdout
        stop.set()
        watcher.join()
        print(out)
        rps = re.search(r"Requests/sec:\s+([\d.]+)", out)
        p50 = re.search(r"\s50%\s+(\S+)", out)
        p99 = re.search(r"\s99%\s+(\S+)", out)
        non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
        sock = re.search(r"Socket errors: (.*)", out)
        print("RESULT load %s: %s requests/s, latency median %s, 99th percentile %s, non-2xx %s, socket errors %s, "
              "peak RSS %.1f MiB (machine load average %.1f)" % (storage, rps.group(1) if rps else "?", p50.group(1) if p50 else "?",
                                     p99.group(1) if p99 else "?", non2xx.group(1) if non2xx else "0",
                                     sock.group(1) if sock else "none", (peak[0] if peak else 0) / 1024.0,
                                     os.getloadavg()[0]))
    finally:
        svc.stop()


def kill(storage, rounds=100, savers=8):
    folder = tempfile.mkdtemp(prefix="zipline-cloud-kill-")
    svc = Service(fresh_db(storage, folder))
    svc.start()
    users = [sign_up(svc.url, "kill_%d" % i) for i in range(savers)]
    acked = {u[0]: 0 for u in users}
    counter = {u[0]: 0 for u in users}
    lost = 0
    total_acked = 0
    broken = 0
    for round_no in range(rounds):
        stop = threading.Event()

        def saver(user, token):
            nonlocal total_acked
            while not stop.is_set():
                n = counter[user] + 1
                counter[user] = n
                try:
                    status = save(svc.url, user, token, n)
                except Exception:
                    return
                if status == 200:
                    acked[user] = n
                    total_acked += 1

        threads = [threading.Thread(target=saver, args=u) for u in users]
        for t in threads:
            t.start()
        time.sleep(random.uniform(0.05, 0.3))
        svc.kill()
        stop.set()
        for t in threads:
            t.join()
        svc.start()
        for user, token in users:
            status, body = call(svc.url + "/datas/user/%s/game/%s" % (user, GAME), token=token)
            if status != 200:
                if acked[user] > 0:
                    lost += 1
                continue
            try:
                stored = json.loads(body["data"]["data"])["totalLevel"]
            except Exception:
                broken += 1
                continue
            if stored < acked[user]:
                lost += 1
                print("round %d: %s holds save %d, but %d was acknowledged" % (round_no, user, stored, acked[user]))
    svc.stop()
    print("RESULT kill %s: %d SIGKILLs during saves, %d saves acknowledged, %d acknowledged saves lost, "
          "%d unreadable records" % (storage, rounds, total_acked, lost, broken))


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ("load", "kill"):
        raise SystemExit(__doc__)
    storage = sys.argv[2] if len(sys.argv) > 2 else "sqlite"
    if storage not in ("sqlite", "postgresql"):
        raise SystemExit("storage: sqlite or postgresql")
    seconds = int(os.environ.get("MEASURE_SECONDS", "60"))
    if sys.argv[1] == "load":
        load(storage, seconds=seconds)
    else:
        kill(storage, rounds=int(os.environ.get("MEASURE_KILLS", "100")))
