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

    # One sequence that keeps each draft's own order where the drafts agree:
    # genera are ordered within their family, then species within their
    # genus, each by the drafts' successions; where nothing orders two items,
    # or the drafts disagree, the one that stands earlier on average (as a
    # fraction of its draft's family or genus) comes first.
    def genus(latin):
        return latin.split()[0]

    def sequence(groups_per_draft):
        """groups_per_draft: for each draft, {group: [items in draft order]}.
        Returns {group: [items]} merged."""
        succ = collections.defaultdict(set)
        indeg = collections.Counter()
        frac_sum, frac_n = collections.Counter(), collections.Counter()
        members = collections.defaultdict(list)
        for groups in groups_per_draft:
            for group, items in groups.items():
                for i, item in enumerate(items):
                    frac_sum[item] += (i + 0.5) / len(items)
                    frac_n[item] += 1
                    if item not in members[group]:
                        members[group].append(item)
                    indeg.setdefault(item, 0)
                    if i and item not in succ[items[i - 1]]:
                        succ[items[i - 1]].add(item)
                        indeg[item] += 1
        result = {}
        for group, items in members.items():
            key = lambda x: (frac_sum[x] / frac_n[x], x)
            heap = [key(x) for x in items if indeg[x] == 0]
            heapq.heapify(heap)
            done, order, remaining = set(), [], set(items)
            while remaining:
                if not heap:  # the drafts disagree: break the cycle
                    heap.append(min(key(x) for x in remaining))
                item = heapq.heappop(heap)[-1]
                if item in done:
                    continue
                done.add(item)
                remaining.discard(item)
                order.append(item)
                for nxt in succ[item]:
                    indeg[nxt] -= 1
                    if indeg[nxt] == 0 and nxt not in done:
                        heapq.heappush(heap, key(nxt))
            result[group] = order
        return result

    genera_per_draft, species_per_draft = [], []
    for _, _, rows in drafts:
        genera = collections.defaultdict(list)
        species = collections.defaultdict(list)
        for _, r in rows:
            latin = r["latin_name"]
            g = genus(latin)
            if g not in genera[r["family"]]:
                genera[r["family"]].append(g)
            species[g].append(latin)
        genera_per_draft.append(genera)
        species_per_draft.append(species)
    genus_order = sequence(genera_per_draft)
    species_order = sequence(species_per_draft)
    order = []
    for family in sorted(genus_order, key=lambda f: family_seq.get(f, 10**6)):
        for g in genus_order[family]:
            order.extend(species_order[g])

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
