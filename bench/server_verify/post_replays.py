#!/usr/bin/env python3
"""Posts one replay to /send_replay COUNT times over CONCURRENCY connections; prints the answers
by status and the wall time, as JSON.
Usage: post_replays.py PORT REPLAY_FILE QUERY COUNT CONCURRENCY"""
import http.client
import json
import sys
import threading
import time
from collections import Counter

port, replay_file, query, count, concurrency = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
body = open(replay_file, "rb").read()
statuses = Counter()
lock = threading.Lock()
left = [count]


def worker():
    conn = http.client.HTTPConnection("127.0.0.1", int(port), timeout=60)
    while True:
        with lock:
            if left[0] == 0:
                return
            left[0] -= 1
        conn.request("POST", "/send_replay?" + query, body=body, headers={"Content-Type": "text/plain"})
        reply = conn.getresponse()
        reply.read()
        with lock:
            statuses[reply.status] += 1


start = time.monotonic()
threads = [threading.Thread(target=worker) for _ in range(concurrency)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print(json.dumps({"seconds": time.monotonic() - start, "statuses": dict(statuses)}))
