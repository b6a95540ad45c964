#!/usr/bin/env python3
"""The checks of scripts/crash-test: what the files of a killed operation must hold.

    crash_check.py expect-import GPX EXPECTED.json     what the pocket query gives each cache
    crash_check.py import DB EXPECTED.json              a killed import's database
    crash_check.py snapshot HOME DB SNAPSHOT.json       every record of DB before an operation
    crash_check.py move HOME FROM TO SNAPSHOT.json [--complete]
    crash_check.py bugs HOME DB SNAPSHOT.json [--complete] [--cut N] [--again]

Each check prints one line per fault and then "figures: ..." (what the operation had done);
exit status 0 when the files are consistent, 1 when not. --complete also demands the outcome of
an undisturbed run (everything moved). --cut N tolerates N log lines cut short by kills (each
must have been ended before the next line was written). --again: the bugs were moved on after a
kill, so a bug the kill left in both places may since have been taken into the inventory a
second time, as a user taking it from the cache again would.
"""
import hashlib
import json
import os
import re
import sqlite3
import sys
import xml.etree.ElementTree as ET

GS = "{http://www.groundspeak.com/cache/1/0/1}"
GSAK = "{http://www.gsak.net/xmlv1/6}"
GPX10 = "{http://www.topografix.com/GPX/1/0}"
EXTRA_KEYS = ("custom1", "custom2", "custom3", "find_rat")


def connect(path):
    """Opens a database as the program opens it: a journal left by a killed writer is rolled back
    first, which needs write access."""
    if not os.path.isfile(path):
        raise SystemExit("missing database %s" % path)
    return sqlite3.connect("file:%s?mode=rw" % path, uri=True)


def db_faults(db, name, bugs_table_of_records=True):
    """integrity_check, "_Next", and no extra-field or bug row without its record."""
    faults = []
    rows = [r[0] for r in db.execute("pragma integrity_check")]
    if rows != ["ok"]:
        faults.append("%s: integrity_check: %s" % (name, " ".join(rows)[:300]))
    if not bugs_table_of_records:
        return faults
    n = db.execute("select count(*) from t_categ where name = '_Next'").fetchone()[0]
    if n != 1:
        faults.append('%s: "_Next" rows in t_categ: %d' % (name, n))
    n = db.execute("select count(*) from t_extra where id not in (select id from t_main)").fetchone()[0]
    if n:
        faults.append("%s: t_extra rows without their record: %d" % (name, n))
    n = db.execute("select count(*) from t_bugs where wpt_id not in (select id from t_main)").fetchone()[0]
    if n:
        faults.append("%s: t_bugs rows without their record: %d" % (name, n))
    return faults


def extra_fields(info):
    """The items of a t_extra text: key U+0001 value U+0002 ..."""
    fields = {}
    for item in (info or "").split("\x02")[:-1]:
        key, sep, value = item.partition("\x01")
        if sep and key:
            fields[key] = value
    return fields


# --- the import ---------------------------------------------------------------------------------

def expect_import(gpx, out):
    """Per waypoint of the pocket query: its travel bugs (ref, name) and its extra fields."""
    expected = {}
    for _, el in ET.iterparse(gpx):
        if el.tag != GPX10 + "wpt":
            continue
        wpt = el.findtext(GPX10 + "name")
        bugs = sorted([b.get("ref"), b.findtext(GS + "name") or ""]
                      for b in el.iter(GS + "travelbug"))
        extra = {}
        for key, tag in (("custom1", "UserData"), ("custom2", "User2"), ("custom3", "User3")):
            value = el.findtext(".//" + GSAK + tag)
            if value:
                extra[key] = value
        expected[wpt] = {"bugs": bugs, "extra": extra}
        el.clear()
    with open(out, "w", encoding="utf-8") as f:
        json.dump(expected, f)
    with_bugs = sum(1 for e in expected.values() if e["bugs"])
    with_extra = sum(1 for e in expected.values() if e["extra"])
    print("%d caches, %d with travel bugs (%d bugs), %d with extra fields"
          % (len(expected), with_bugs, sum(len(e["bugs"]) for e in expected.values()), with_extra))


def check_import(db_path, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    db = connect(db_path)
    faults = db_faults(db, "database")
    records = db.execute("select id, wpt from t_main").fetchall()
    bugs = {}
    for wpt_id, tb_num, name in db.execute("select wpt_id, tb_num, name from t_bugs"):
        bugs.setdefault(wpt_id, []).append([tb_num, name or ""])
    extras = dict(db.execute("select id, info from t_extra"))
    seen = set()
    with_bugs = 0
    for rid, wpt in records:
        want = expected.get(wpt)
        if want is None:
            faults.append("record %s is not in the pocket query" % wpt)
            continue
        if wpt in seen:
            faults.append("record %s is stored twice" % wpt)
        seen.add(wpt)
        have_bugs = sorted(bugs.get(rid, []))
        if have_bugs != want["bugs"]:
            faults.append("record %s has the travel bugs %s, the pocket query %s"
                          % (wpt, have_bugs, want["bugs"]))
        with_bugs += bool(have_bugs)
        have_extra = extra_fields(extras.get(rid))
        if have_extra != want["extra"]:
            faults.append("record %s has the extra fields %s, the pocket query %s"
                          % (wpt, have_extra, want["extra"]))
    print("figures: %d records, %d of them with travel bugs, %d extra-field rows"
          % (len(records), with_bugs, len(extras)))
    return faults


# --- records of a database, before and after a move -------------------------------------------

def note_path(home, db_name, rid):
    return os.path.join(home, "VoiceNotes", db_name, "vn%d.snd" % rid)


def note_digest(home, db_name, rid):
    path = note_path(home, db_name, rid)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def records_of(home, db_name):
    """waypoint ID -> the record as it is stored: every column but id and cid, its extra fields,
    its travel bugs and its voice note."""
    db = connect(os.path.join(home, "DB_Files", db_name))
    cursor = db.execute("select * from t_main order by id")
    columns = [d[0] for d in cursor.description]
    bugs = {}
    for row in db.execute("select wpt_id, tb_num, name, serial, url, mission from t_bugs"):
        bugs.setdefault(row[0], []).append(list(row[1:]))
    extras = dict(db.execute("select id, info from t_extra"))
    records = {}
    for row in cursor:
        values = dict(zip(columns, row))
        rid = values.pop("id")
        values.pop("cid")
        records.setdefault(values["wpt"], []).append({
            "row": values,
            "extra": extra_fields(extras.get(rid)),
            "bugs": sorted(bugs.get(rid, [])),
            "note": note_digest(home, db_name, rid),
        })
    return db, records


def snapshot(home, db_name, out):
    _, records = records_of(home, db_name)
    with open(out, "w", encoding="utf-8") as f:
        json.dump({wpt: copies[0] for wpt, copies in records.items()}, f)
    print("%d records, %d with travel bugs (%d bugs), %d with extra fields, %d voice notes"
          % (len(records), sum(1 for c in records.values() if c[0]["bugs"]),
             sum(len(c[0]["bugs"]) for c in records.values()),
             sum(1 for c in records.values() if c[0]["extra"]),
             sum(1 for c in records.values() if c[0]["note"])))


def differences(have, want):
    parts = [part for part in ("row", "extra", "bugs", "note") if have[part] != want[part]]
    return ", ".join(parts)


def check_move(home, source, target, snapshot_path, complete):
    with open(snapshot_path, encoding="utf-8") as f:
        before = json.load(f)
    src_db, src = records_of(home, source)
    dst_db, dst = records_of(home, target)
    faults = db_faults(src_db, source) + db_faults(dst_db, target)
    both = 0
    for wpt, want in before.items():
        copies = {source: src.get(wpt, []), target: dst.get(wpt, [])}
        if not copies[source] and not copies[target]:
            faults.append("record %s is in neither database" % wpt)
        for name, found in copies.items():
            if len(found) > 1:
                faults.append("record %s is in %s %d times" % (wpt, name, len(found)))
            for have in found:
                diff = differences(have, want)
                if diff:
                    faults.append("record %s in %s is not whole: %s differ" % (wpt, name, diff))
        both += bool(copies[source]) and bool(copies[target])
    for wpt in set(src) | set(dst):
        if wpt not in before:
            faults.append("record %s appeared from nowhere" % wpt)
    if complete and (src or len(dst) != len(before)):
        faults.append("the undisturbed move left %d records in %s and %d in %s"
                      % (len(src), source, len(dst), target))
    print("figures: %d records arrived in %s, %d left %s, %d in both"
          % (len(dst), target, len(before) - len(src), source, both))
    return faults


# --- travel bugs ------------------------------------------------------------------------------

LOG_LINE = re.compile(r'\[\[[^\]]+\]\] (Took|Dropped) "Bug \d+ of cache \d+" \((TB\d+-\d+), '
                      r'serial=\d+\) (from|into) "Crash test cache \d+" \(QB\d{5}\)\n\Z')


def check_bugs(home, db_name, snapshot_path, complete, cut, again):
    with open(snapshot_path, encoding="utf-8") as f:
        before = json.load(f)
    # Every bug by its reference number, with the texts it carries wherever it is.
    want = {}
    for record in before.values():
        for tb_num, name, serial, url, mission in record["bugs"]:
            want[tb_num] = [name, serial, url, mission]
    db = connect(os.path.join(home, "DB_Files", db_name))
    inventory = connect(os.path.join(home, "TravelBugs.db"))
    faults = db_faults(db, db_name) + db_faults(inventory, "TravelBugs.db", False)
    places = {}
    for where, rows in (
            ("cache", db.execute("select tb_num, name, serial, url, mission from t_bugs")),
            ("inventory", inventory.execute(
                "select tb_num, name, serial, url, mission from t_bugs"))):
        for tb_num, *texts in rows:
            places.setdefault(tb_num, []).append(where)
            if want.get(tb_num) != list(texts):
                faults.append("bug %s in the %s carries %s, not %s"
                              % (tb_num, where, texts, want.get(tb_num)))
    in_both = 0
    for tb_num in want:
        found = places.get(tb_num, [])
        if not found:
            faults.append("bug %s is in neither the caches nor the inventory" % tb_num)
        elif not again and (len(found) > 2 or len(set(found)) != len(found)):
            faults.append("bug %s is listed %s" % (tb_num, found))
        in_both += len(found) == 2
    in_inventory = inventory.execute("select count(*) from t_bugs").fetchone()[0]

    # The travel bug log: one whole line per movement; lines cut short by a kill are tolerated
    # (up to `cut` of them, each ended before the next line), and so is an unended last line.
    log_path = os.path.join(home, "TravelBugs.txt")
    lines = []
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8", errors="replace", newline="") as f:
            lines = f.readlines()
    broken = [n for n, line in enumerate(lines, 1) if not LOG_LINE.match(line)]
    unended = bool(lines) and not lines[-1].endswith("\n")
    ended_cut = [n for n in broken if not (unended and n == len(lines))]
    if len(ended_cut) > cut:
        faults.append("travel bug log lines not whole: %s (of %d)" % (ended_cut[:10], len(lines)))
    if complete and (in_inventory or in_both or len(lines) != 2 * len(want)):
        faults.append("the undisturbed run left %d bugs in the inventory, %d in both, %d log lines"
                      % (in_inventory, in_both, len(lines)))
    print("figures: %d bugs in the inventory, %d in both places, %d log lines%s"
          % (in_inventory, in_both, len(lines), ", the last one unended" if unended else ""))
    return faults


def main():
    args = sys.argv[1:]
    flags = [a for a in args if a.startswith("--")]
    cut = 0
    if "--cut" in args:
        i = args.index("--cut")
        cut = int(args[i + 1])
        del args[i:i + 2]
    complete = "--complete" in flags
    again = "--again" in flags
    args = [a for a in args if a not in ("--complete", "--again")]
    command = args[0] if args else ""
    if command == "expect-import" and len(args) == 3:
        expect_import(args[1], args[2])
        return 0
    if command == "snapshot" and len(args) == 4:
        snapshot(args[1], args[2], args[3])
        return 0
    if command == "import" and len(args) == 3:
        faults = check_import(args[1], args[2])
    elif command == "move" and len(args) == 5:
        faults = check_move(args[1], args[2], args[3], args[4], complete)
    elif command == "bugs" and len(args) == 4:
        faults = check_bugs(args[1], args[2], args[3], complete, cut, again)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for fault in faults[:20]:
        print(fault)
    if len(faults) > 20:
        print("... and %d more" % (len(faults) - 20))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
