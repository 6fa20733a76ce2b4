#!/usr/bin/env python3
"""Merge the zone drafts into the catalogue sources.

Each draft (resources/catalogue/drafts/<zone_code>.tsv) lists one zone's
species in taxonomic sequence with their family. This script builds the
global species list in one sequence (families in families.tsv order; within
a family, an order that keeps every draft's own order where the drafts
agree), keeps the species numbers already issued in species.tsv, issues new
numbers above the highest, and rewrites species.tsv, zones.tsv and
zones/<code>.tsv. Run it after changing a draft; the build reads only the
files it writes.
"""
import collections
import heapq
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "catalogue")


def read_rows(path):
    header, rows, meta = None, [], {}
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if line.startswith("#"):
                if ":" in line:
                    k, v = line[1:].split(":", 1)
                    meta[k.strip()] = v.strip()
                continue
            if not line.strip():
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            if len(cells) != len(header):
                sys.exit(f"{path}:{lineno}: expected {len(header)} columns, found {len(cells)}")
            rows.append((lineno, dict(zip(header, cells))))
    return meta, header or [], rows


def main():
    _, _, fam_rows = read_rows(os.path.join(ROOT, "families.tsv"))
    family_seq = {r["family"]: int(r["seq"]) for _, r in fam_rows}

    drafts_dir = os.path.join(ROOT, "drafts")
    drafts = []
    for name in sorted(os.listdir(drafts_dir)):
        if name.endswith(".tsv"):
            path = os.path.join(drafts_dir, name)
            meta, _, rows = read_rows(path)
            for key in ("zone_code", "zone_desc", "zone_long_desc"):
                if not meta.get(key):
                    sys.exit(f"{path}: missing '# {key}:' line")
            drafts.append((path, meta, rows))
    # Larger drafts lead where the drafts disagree on an order.
    drafts.sort(key=lambda d: -len(d[2]))

    english, family_of, first_seen = {}, {}, {}
    succ = collections.defaultdict(set)
    indeg = collections.Counter()
    problems = []
    for rank, (path, meta, rows) in enumerate(drafts):
        prev = None
        for pos, (lineno, r) in enumerate(rows):
            latin, desc, fam = r["latin_name"], r["description"], r["family"]
            where = f"{path}:{lineno}"
            if fam not in family_seq:
                problems.append(f"{where}: unknown family {fam}")
            if latin in english and english[latin] != desc:
                problems.append(f"{where}: {latin} named '{desc}' here, '{english[latin]}' elsewhere")
            if latin in family_of and family_of[latin] != fam:
                problems.append(f"{where}: {latin} in {fam} here, {family_of[latin]} elsewhere")
            english.setdefault(latin, desc)
            family_of.setdefault(latin, fam)
            first_seen.setdefault(latin, (rank, pos))
            indeg.setdefault(latin, 0)
            if prev is not None and family_of.get(prev) == fam and latin not in succ[prev]:
                succ[prev].add(latin)
                indeg[latin] += 1
            prev = latin
    by_name = collections.defaultdict(set)
    for latin, desc in english.items():
        by_name[desc].add(latin)
    for desc, latins in by_name.items():
        if len(latins) > 1:
            problems.append(f"English name '{desc}' used for {sorted(latins)}")
    if problems:
        sys.exit("\n".join(problems))

    # Where each species stands within its family, averaged over the drafts
    # that list it (0 first, 1 last), so that a species only a smaller draft
    # knows is placed among the others rather than after them.
    fraction_sum, fraction_n = collections.Counter(), collections.Counter()
    for _, _, rows in drafts:
        by_family = collections.defaultdict(list)
        for _, r in rows:
            by_family[r["family"]].append(r["latin_name"])
        for members in by_family.values():
            for i, latin in enumerate(members):
                fraction_sum[latin] += (i + 0.5) / len(members)
                fraction_n[latin] += 1

    def key(latin):
        return (family_seq.get(family_of[latin], 10**6), fraction_sum[latin] / fraction_n[latin],
                first_seen[latin], latin)

    # Topological order of every draft's own sequence; on a cycle, take the
    # species that stands earliest.
    heap = [key(l) for l in english if indeg[l] == 0]
    heapq.heapify(heap)
    done, order = set(), []
    remaining = set(english)
    while remaining:
        if not heap:
            heap.append(min(key(l) for l in remaining))
        latin = heapq.heappop(heap)[-1]
        if latin in done:
            continue
        done.add(latin)
        remaining.discard(latin)
        order.append(latin)
        for nxt in succ[latin]:
            indeg[nxt] -= 1
            if indeg[nxt] == 0 and nxt not in done:
                heapq.heappush(heap, key(nxt))
    # Families in sequence; within a family a genus stays together, placed
    # where its first species stands.
    position = {latin: i for i, latin in enumerate(order)}
    genus_start = {}
    for latin in order:
        genus_start.setdefault((family_of[latin], latin.split()[0]), position[latin])
    order.sort(key=lambda l: (family_seq.get(family_of[l], 10**6),
                              genus_start[(family_of[l], l.split()[0])], position[l]))

    species_path = os.path.join(ROOT, "species.tsv")
    issued = {}
    if os.path.exists(species_path):
        _, _, rows = read_rows(species_path)
        issued = {r["latin_name"]: r["species_no"] for _, r in rows}
    next_no = max([int(n) for n in issued.values()] or [0]) + 1
    numbers = {}
    for latin in order:
        if latin in issued:
            numbers[latin] = issued[latin]
        else:
            numbers[latin] = f"{next_no:06d}"
            next_no += 1

    with open(species_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Generated by tools/catalogue/merge_drafts.py from drafts/*.tsv; edit the drafts.\n")
        f.write("species_no\tsort_id\tdescription\tlatin_name\n")
        for i, latin in enumerate(order, 1):
            f.write(f"{numbers[latin]}\t{i * 10:06d}\t{english[latin]}\t{latin}\n")

    zones_dir = os.path.join(ROOT, "zones")
    os.makedirs(zones_dir, exist_ok=True)
    for name in os.listdir(zones_dir):
        if name.endswith(".tsv"):
            os.remove(os.path.join(zones_dir, name))
    with open(os.path.join(ROOT, "zones.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# Generated by tools/catalogue/merge_drafts.py from drafts/*.tsv; edit the drafts.\n")
        f.write("zone_code\tzone_desc\tzone_long_desc\n")
        for path, meta, rows in sorted(drafts, key=lambda d: d[1]["zone_code"]):
            f.write(f"{meta['zone_code']}\t{meta['zone_desc']}\t{meta['zone_long_desc']}\n")
            with open(os.path.join(zones_dir, meta["zone_code"] + ".tsv"), "w", encoding="utf-8", newline="\n") as z:
                z.write(f"# {meta['zone_long_desc']}: generated from drafts/{os.path.basename(path)}\n")
                z.write("latin_name\tdescription\n")
                for _, r in rows:
                    z.write(f"{r['latin_name']}\t{r['description']}\n")
    print(f"{len(order)} species in {len(drafts)} zones")
    for path, meta, rows in sorted(drafts, key=lambda d: d[1]["zone_code"]):
        print(f"  {meta['zone_code']} {meta['zone_long_desc']}: {len(rows)}")


if __name__ == "__main__":
    main()
