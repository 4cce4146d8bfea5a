#!/usr/bin/env python3
"""Writes a SQLite leaderboard store holding PLAYERS players of one leaderboard, each with a score
in today's, this week's and the all-time period of the UTC time given (the server's test clock),
the same players and scores server_loadgen sends. Faster than filling through the server, so
the store's start can be measured at a million players.
    make_sqlite_store.py FILE PLAYERS 2026-12-23T12:00:00Z"""
import datetime
import sqlite3
import sys

BOARD = "Block_quorvat_jewelcu"
# As the server creates it (IF NOT EXISTS there, so it takes this file as its own).
SCHEMA = """
CREATE TABLE players(board TEXT NOT NULL, ime TEXT NOT NULL, name TEXT NOT NULL, avt INTEGER NOT NULL,
    PRIMARY KEY(board, ime)) WITHOUT ROWID;
CREATE TABLE scores(board TEXT NOT NULL, period TEXT NOT NULL, ime TEXT NOT NULL,
    score INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(board, period, ime)) WITHOUT ROWID;
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
"""


def score_of(player):  # as server_loadgen's ScoreOf
    return (player * 2654435761) % 1000000 + 1


def player_id(player):
    return "bench-%08d-0000-4000-8000-000000000000" % player


def main():
    path, players, when = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    now = datetime.datetime.strptime(when, "%Y-%m-%dT%H:%M:%SZ")
    monday = now - datetime.timedelta(days=now.weekday())
    periods = ["d:" + now.strftime("%Y-%m-%d"), "w:" + monday.strftime("%Y-%m-%d"), "all"]
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.executemany("INSERT INTO players VALUES(?, ?, ?, 0)",
                   ((BOARD, player_id(p), "Player %d" % p) for p in range(players)))
    for period in periods:
        db.executemany("INSERT INTO scores VALUES(?, ?, ?, ?, ?)",
                       ((BOARD, period, player_id(p), score_of(p), p + 1) for p in range(players)))
    db.execute("CREATE INDEX scores_rank ON scores(board, period, score DESC, seq)")
    db.executemany("INSERT INTO counters VALUES(?, ?)", (("arrival", players), ("health", 0)))
    db.commit()
    db.execute("PRAGMA journal_mode=WAL")
    db.close()


if __name__ == "__main__":
    main()
