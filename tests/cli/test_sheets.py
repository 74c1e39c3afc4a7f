"""zelkan-cli's sheets and index page in real renderers: each sheet drawn by
librsvg (rsvg-convert) and looked at, index.html opened once in headless
chromium, its links counted and its sorting clicked, and a sheet's HTML
document printed by chromium to PDF, a printed page for each of its pages.

Usage: test_sheets.py render|browse|print ZELKAN_CLI SAMPLES_DIR
Exits 77 (skipped) when the renderer it needs is not installed.
"""
import html
import json
import re
import shutil
import subprocess
import sys
import tempfile
from decimal import Decimal
from pathlib import Path
from urllib.parse import unquote

CHECK, CLI, SAMPLES = sys.argv[1], sys.argv[2], Path(sys.argv[3])
SKIP = 77
OUTLINE = (0x00, 0x00, 0xA0)  # the parcel's outline, a colour nothing else on a sheet has


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)


def measure(work, parcel, *options):
    p = subprocess.run([CLI, "measure", str(parcel), "--ini", str(SAMPLES / "zelkan.Ini"), "--out", str(work / "out"),
                        *map(str, options)], capture_output=True, timeout=300)
    expect(p.returncode in (0, 1, 3), f"{parcel}: exit {p.returncode}: {p.stderr.decode('utf-8', 'replace')}")
    return p


def outline_box_mm(svg):
    points = re.search(r'<polygon id="parcel-outline" points="([^"]*)"', svg).group(1).split()
    xs = [float(p.split(",")[0]) for p in points]
    ys = [float(p.split(",")[1]) for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def sima_corners(path):
    """The corners of every parcel of a SIMA file, in metres (X north, Y east)."""
    points, parcels, current = {}, {}, None
    for line in path.read_bytes().decode("cp932").splitlines():
        f = [x.strip() for x in line.split(",")]
        if f[0] == "A01":
            points[f[1]] = (Decimal(f[3]), Decimal(f[4]))
        elif f[0] == "D00":
            current = parcels.setdefault(f[2], [])
        elif f[0] == "B01":
            current.append(points[f[1]])
    return parcels


def check_rendered(svg_path, extent_metres=None):
    from PIL import Image

    svg = svg_path.read_text(encoding="utf-8")
    png = svg_path.with_suffix(".png")
    p = subprocess.run(["rsvg-convert", "--format", "png", "--width", "2000", "--output", str(png), str(svg_path)],
                       capture_output=True, timeout=120)
    expect(p.returncode == 0 and not p.stderr.strip(), f"{svg_path.name}: rsvg-convert: {p.stderr!r}")
    image = Image.open(png).convert("RGB")
    width_mm = float(re.search(r'width="([\d.]+)mm"', svg).group(1))
    px_per_mm = image.width / width_mm
    pixels = image.load()
    colours, inked, outline = set(), 0, []
    for y in range(0, image.height):
        for x in range(0, image.width):
            c = pixels[x, y]
            colours.add(c)
            if c != (255, 255, 255):
                inked += 1
            if c[0] < 60 and c[1] < 60 and c[2] > 110 and c[2] - c[0] > 80:
                outline.append((x, y))
    expect(len(colours) >= 16, f"{svg_path.name}: {len(colours)} colours")
    expect(inked > image.width * image.height // 200, f"{svg_path.name}: blank ({inked} inked pixels)")
    if 'id="parcel-outline"' not in svg:
        return  # a page of a part of the parcel, or of tables
    expect(outline, f"{svg_path.name}: no outline drawn")
    left, top, right, bottom = outline_box_mm(svg)
    drawn = (min(x for x, _ in outline) / px_per_mm, min(y for _, y in outline) / px_per_mm,
             (max(x for x, _ in outline) + 1) / px_per_mm, (max(y for _, y in outline) + 1) / px_per_mm)
    for said, seen in zip((left, top, right, bottom), drawn):
        expect(abs(said - seen) < 0.5, f"{svg_path.name}: the outline drawn at {drawn}, the page says {(left, top, right, bottom)}")
    if extent_metres:
        scale = int(re.search(r">縮尺 1/(\d+)</text>", svg).group(1))
        for said_mm, metres in zip((right - left, bottom - top), extent_metres):
            expect(abs(Decimal(str(said_mm)) * scale / 1000 - metres) < Decimal("0.01") * scale / 1000 * 2,
                   f"{svg_path.name}: {said_mm} mm at 1/{scale} is not {metres} m")


def render():
    if not shutil.which("rsvg-convert"):
        print("rsvg-convert (librsvg2-bin) is not installed: skipped")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        for method in ("--sansha", "--heron"):
            sheet = work / f"residential{method}.svg"
            p = measure(work, SAMPLES / "residential.dxf", "--svg", sheet, method)
            expect(p.returncode == 0, p.stderr)
            check_rendered(sheet)
        p = measure(work, SAMPLES / "subdivision.sim", "--svg-dir", work / "sheets")
        expect(p.returncode == 0, p.stderr)
        for name, corners in sima_corners(SAMPLES / "subdivision.sim").items():
            north = [x for x, _ in corners]
            east = [y for _, y in corners]
            check_rendered(work / "sheets" / f"{name}.svg", (max(east) - min(east), max(north) - min(north)))
        # A long strip: every page drawn, the parts' pages with the strip's outline in them, and
        # the HTML document holding each page once.
        p = measure(work, SAMPLES / "town_block.sim", "--mode", "0", "--only", "1001-4", "--svg-dir", work / "block")
        expect(p.returncode == 0, p.stderr)
        pages = sorted((work / "block").glob("1001-4*.svg"))
        expect(len(pages) >= 3, f"the strip's pages: {[page.name for page in pages]}")
        html = (work / "block" / "1001-4.html").read_text(encoding="utf-8")
        expect(html.count('<div class="page">') == len(pages), f"{html.count('<div class=')} pages in the HTML")
        for page in pages:
            check_rendered(page)
            svg = page.read_text(encoding="utf-8")
            expect(svg[svg.index("<svg"):] in html, f"{page.name} is not in the HTML document")
            if "詳細" in svg and 'id="parcel-outline"' not in svg:
                expect('stroke="#0000a0"' in svg, f"{page.name}: a part without its outline")


HARNESS = """<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><pre id="result">pending</pre>
<iframe id="page" src="index.html" style="width: 1900px; height: 1000px"></iframe>
<script>
document.getElementById('page').addEventListener('load', () => {
  const d = document.getElementById('page').contentDocument;
  const headings = [...d.querySelectorAll('thead th')];
  const firsts = () => [...d.querySelectorAll('tbody tr')].map(r => r.cells[0].textContent.trim());
  const click = text => headings.find(th => th.textContent.trim() === text).click();
  const out = {links: [...d.querySelectorAll('tbody a[href]')].map(a => a.getAttribute('href')), before: firsts(),
               failed: [...d.querySelectorAll('tbody tr.failed')].map(r => r.cells[0].textContent.trim())};
  const svg = d.querySelector('.maps svg'), box = svg && svg.getBBox(), shown = svg && svg.getBoundingClientRect();
  out.map = {drawn: box ? [box.width, box.height, shown.width, shown.height] : [],
             parcels: [...d.querySelectorAll('.maps path')].map(p => {
               const r = p.getBoundingClientRect(), a = p.closest('a');
               return {title: p.querySelector('title').textContent, href: a ? a.getAttribute('href') : null,
                       fill: getComputedStyle(p).fill, box: [r.left, r.top, r.right, r.bottom]};
             }),
             beside: svg ? shown.right <= d.querySelector('table').getBoundingClientRect().left : false};
  click('座標面積'); out.ascending = firsts();
  click('座標面積'); out.descending = firsts();
  click('名前'); out.byName = firsts();
  document.getElementById('result').textContent = JSON.stringify(out);
});
</script></body></html>
"""


def chromium_or_skip():
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("chromium is not installed: skipped")
        sys.exit(SKIP)
    return chromium


def browse():
    chromium = chromium_or_skip()
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        lots = work / "lots.sim"
        # Three measurable lots in no order of area, one that names a missing point.
        lots.write_text("G00,04,test,\nA00,\n"
                        "A01,1,K1,0.000,0.000,,\nA01,2,K2,0.000,20.000,,\nA01,3,K3,15.000,20.000,,\nA01,4,K4,15.000,0.000,,\n"
                        "A01,5,K5,30.000,0.000,,\nA01,6,K6,30.000,20.000,,\nA01,7,K7,20.000,40.000,,\nA01,8,K8,0.000,40.000,,\n"
                        "A99,\n"
                        "D00,1,B&amp;<乙>,1,\nB01,4,K4,\nB01,3,K3,\nB01,6,K6,\nB01,5,K5,\nD99,\n"
                        "D00,2,丙地,1,\nB01,2,K2,\nB01,8,K8,\nB01,7,K7,\nB01,3,K3,\nD99,\n"
                        "D00,3,欠け地,1,\nB01,1,K1,\nB01,99,K99,\nB01,2,K2,\nD99,\n"
                        "D00,4,甲地,1,\nB01,1,K1,\nB01,2,K2,\nB01,3,K3,\nD99,\n", encoding="utf-8")
        out = work / "out"
        measure(work, lots, "--svg-dir", out / "sheets")
        index = out / "index.html"
        expect(index.exists(), "no index.html")
        (out / "harness.html").write_text(HARNESS, encoding="utf-8")
        p = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                            f"--user-data-dir={work / 'profile'}", "--virtual-time-budget=10000", "--dump-dom",
                            (out / "harness.html").as_uri()], capture_output=True, timeout=180)
        found = re.search(r'<pre id="result">(.*?)</pre>', p.stdout.decode("utf-8"), re.S)
        expect(found and found.group(1) != "pending", f"the page did not load: {p.stderr.decode('utf-8', 'replace')[-2000:]}")
        result = json.loads(html.unescape(found.group(1)))
        expect(len(result["links"]) == 3, f"links: {result['links']}")
        for link in result["links"]:
            expect((out / unquote(link)).is_file(), f"the link {link} leads nowhere")
        expect(result["before"] == ["1", "2", "3", "4"], result["before"])
        expect(result["failed"] == ["3"], f"failed rows: {result['failed']}")
        # 甲地 150, 1: 300, 丙地 350 m²; the parcel not measured last either way.
        expect(result["ascending"] == ["4", "1", "2", "3"], f"ascending: {result['ascending']}")
        expect(result["descending"] == ["2", "1", "4", "3"], f"descending: {result['descending']}")
        expect(result["byName"][0] == "1", f"by name: {result['byName']}")
        check_map(result["map"], result["links"], out)


def check_map(drawn, table_links, out):
    """The map in chromium: drawn, its links the table's, north up."""
    expect(len(drawn["drawn"]) == 4 and all(size > 10 for size in drawn["drawn"]), f"the map is not drawn: {drawn['drawn']}")
    expect(drawn["beside"], "the map is not beside the table on a wide window")
    parcels = {p["title"]: p for p in drawn["parcels"]}
    # The lot that names a missing point has no shape to draw.
    expect(sorted(parcels) == ["1 B&amp;<乙>", "2 丙地", "4 甲地"], f"parcels on the map: {sorted(parcels)}")
    expect(sorted(p["href"] for p in parcels.values()) == sorted(table_links),
           f"map links {[p['href'] for p in parcels.values()]}, table links {table_links}")
    for p in parcels.values():
        expect((out / unquote(p["href"])).is_file(), f"the map's link {p['href']} leads nowhere")
        left, top, right, bottom = p["box"]
        expect(right - left > 10 and bottom - top > 10, f"{p['title']} drawn at {p['box']}")
    # 1 lies north of 甲地, 丙地 east of it (X north, Y east in the file).
    north, east, home = parcels["1 B&amp;<乙>"]["box"], parcels["2 丙地"]["box"], parcels["4 甲地"]["box"]
    expect(north[3] <= home[1] + 1, f"north is not up: 1 at {north}, 甲地 at {home}")
    expect(east[0] >= home[0] + 1, f"east is not right: 丙地 at {east}, 甲地 at {home}")
    for p in parcels.values():
        expect(p["fill"] not in ("none", "rgb(0, 0, 0)"), f"{p['title']} is not coloured by its state: {p['fill']}")


def prints():
    """A sheet's HTML document printed by chromium: a printed page for each page, on its paper."""
    chromium = chromium_or_skip()
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        p = measure(work, SAMPLES / "town_block.sim", "--mode", "0", "--only", "1001-4", "--svg-dir", work / "block")
        expect(p.returncode == 0, p.stderr)
        document = work / "block" / "1001-4.html"
        html = document.read_text(encoding="utf-8")
        paper = re.search(r"@page \{ size: (\d+)mm (\d+)mm; margin: 0; \}", html)
        expect(paper, "no @page size in the document")
        pdf = work / "printed.pdf"
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                        f"--user-data-dir={work / 'profile'}", f"--print-to-pdf={pdf}", document.as_uri()],
                       capture_output=True, timeout=180)
        expect(pdf.is_file(), "chromium printed nothing")
        data = pdf.read_bytes()
        printed = len(re.findall(rb"/Type\s*/Page[^s]", data))
        expect(printed == html.count('<div class="page">'), f"{printed} printed pages of {html.count('<div class=')}")
        width, height = (int(paper.group(1)), int(paper.group(2)))
        for box in set(re.findall(rb"/MediaBox\s*\[([^\]]*)\]", data)):
            x0, y0, x1, y1 = (float(v) for v in box.split())
            mm = ((x1 - x0) * 25.4 / 72, (y1 - y0) * 25.4 / 72)
            expect(abs(mm[0] - width) < 1 and abs(mm[1] - height) < 1, f"printed on {mm} mm, not {width} x {height}")


{"render": render, "browse": browse, "print": prints}[CHECK]()
print("ok")
