// setupfind's pictures as Chromium lays them out, with its own fonts and text boxes: for the
// README's plan of three sources, dense panels, long names and a phone's width, no text runs
// past an edge, into another or under 9 px, no mark, leader or tick runs through a text but
// its own line's label, every held (source, line) pair is named (one label may name a line
// for several sources), no two sources' windows share a row, and each panel stands inside the
// band of the picture it states, which nothing else enters.
// Usage: node picture_test.cjs SETUPFIND SOURCE_DIR WORK_DIR
// Chromium is $ORVA_CHROMIUM, or chromium on the PATH.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {find_chromium, launch_chromium} = require('./chromium.cjs');

const [setupfind, top, work] = process.argv.slice(2).map((a) => path.resolve(a));
fs.mkdirSync(work, {recursive: true});

const semester = ['--at=2026-10-01/2027-04-01', '--site=-3.4,37.07,2850'];
const three_sources = ['--plan', '--sources=docs/survey.sources', ...semester];
const cases = [
    {name: 'three-sources', lines: 'docs/orion-kl-3mm.lines', args: three_sources},
    {name: 'three-sources-lookup', lines: 'docs/orion-kl-3mm.lines',
     args: ['--sources=docs/survey.sources', '--at=2027-01-15T03:00', '--site=-3.4,37.07,2850']},
    {name: 'sixty-lines', lines: 'tests/dense_panel.lines', args: ['--plan']},
    {name: 'three-hundred-lines', lines: 'tests/lines_300.lines', args: ['--plan']},
    {name: 'long-names', lines: 'tests/long_names.lines', args: ['--plan']},
    {name: 'three-sources-360', lines: 'docs/orion-kl-3mm.lines', args: [...three_sources, '--width=360']},
    {name: 'sixty-lines-360', lines: 'tests/dense_panel.lines', args: ['--plan', '--width=360']},
    {name: 'six-sources', lines: 'docs/orion-kl-3mm.lines',
     args: ['--plan', '--sources=tests/six_sources.sources', ...semester]},
];

function run(args, lines) {
    const r = spawnSync(setupfind, args, {input: fs.readFileSync(path.join(top, lines)), cwd: top});
    assert.ok(r.status === 0 || r.status === 1, `setupfind ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
}

// A name as the picture shows it, from the TSV form: \\ is a backslash doubled in both, and
// the picture escapes the C1 controls, the bidirectional controls and U+FFFE and U+FFFF that the
// table keeps, as the octal of their UTF-8 bytes.
function shown(tsv) {
    return tsv.replace(/[\u0080-\u009f\u202a-\u202e\u2066-\u2069\ufffe\uffff]/g, (c) =>
        [...Buffer.from(c, 'utf8')].map((b) => '\\' + b.toString(8).padStart(3, '0')).join(''));
}

// Each held pair's label as the table names it: "NAME (MARGIN)" or "NAME (SOURCE, MARGIN)".
function held_labels(c) {
    const tsv = run([...c.args.filter((a) => !a.startsWith('--width')), '--tsv'], c.lines);
    // The columns by their names: a window adds low and high before the line.
    const [header, ...rows] = tsv.toString('utf8').split('\n');
    const col = Object.fromEntries(header.split('\t').map((name, i) => [name, i]));
    return rows.filter((l) => l !== '').map((l) => {
        const f = l.split('\t');
        const margin = f[col.margin];
        // An unnamed line by its rest frequency.
        const name = f[col.line] === '' ? `${f[col.rest]} MHz` : shown(f[col.line]);
        return 'source' in col ? `${name} (${shown(f[col.source])}, ${margin})` : `${name} (${margin})`;
    }).sort();
}

// The labels as one for each pair: "NAME (S1, M1; S2, M2)" as "NAME (S1, M1)" and
// "NAME (S2, M2)".
function one_label_a_pair(labels) {
    return labels.flatMap((l) => {
        const at = l.lastIndexOf(' (');
        return l.slice(at + 2, -1).split('; ').map((aside) => `${l.slice(0, at)} (${aside})`);
    }).sort();
}

// What Chromium shows of the picture: every problem it finds, the labels' texts, and the
// smallest font size.
function measure() {
    const svg = document.documentElement;
    const frame = svg.getBoundingClientRect();
    const problems = [];
    const texts = [...svg.querySelectorAll('text')].map((t) => ({
        element: t, box: t.getBoundingClientRect(), text: t.textContent,
        lines: t.classList.contains('label') ? t.dataset.line.split(' ') : null,
    }));
    const inside = (b, x, y) => x > b.left && x < b.right && y > b.top && y < b.bottom;
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    let smallest = Infinity;
    for (const [i, t] of texts.entries()) {
        smallest = Math.min(smallest, parseFloat(getComputedStyle(t.element).fontSize));
        const b = t.box;
        if (b.left < frame.left || b.right > frame.right || b.top < frame.top || b.bottom > frame.bottom)
            problems.push(`"${t.text}" runs past an edge`);
        for (const u of texts.slice(i + 1))
            if (overlap(b, u.box))
                problems.push(`"${t.text}" runs into "${u.text}"`);
    }
    // Every point of a mark, leader or tick a pixel apart, as drawn on the screen.
    for (const path of svg.querySelectorAll('.mark, .leader, .tick')) {
        const m = path.getScreenCTM();
        const length = path.getTotalLength();
        const own = path.dataset.line;
        for (let at = 0; at <= length; at += 1) {
            const p = path.getPointAtLength(at).matrixTransform(m);
            for (const t of texts)
                if ((t.lines === null || !t.lines.includes(own) || !path.classList.contains('leader') &&
                     !path.classList.contains('mark')) && inside(t.box, p.x, p.y)) {
                    problems.push(`the ${path.getAttribute('class')} of line ${own} runs through "${t.text}"`);
                    break;
                }
        }
    }
    // No two sources' windows on one row.
    const windows = [...svg.querySelectorAll('.window')].map((w) => ({source: w.dataset.source, box: w.getBoundingClientRect()}));
    for (const [i, w] of windows.entries())
        for (const v of windows.slice(i + 1))
            if (w.source !== v.source && w.box.top < v.box.bottom && v.box.top < w.box.bottom)
                problems.push(`the windows of ${w.source} and ${v.source} share a row`);
    // Each panel drawn inside the band of the picture it states, which the next one's follows,
    // and what stands above the first panel or below the last (but the background) outside them.
    let top = null;
    let bottom = null;
    for (const panel of svg.querySelectorAll('.panel')) {
        const y = frame.top + Number(panel.dataset.y);
        const b = panel.getBoundingClientRect();
        if (b.top < y || b.bottom > y + Number(panel.dataset.height))
            problems.push(`panel ${panel.dataset.setup} runs past its band`);
        if (bottom !== null && y !== bottom)
            problems.push(`panel ${panel.dataset.setup} does not follow on from the one before`);
        top ??= y;
        bottom = y + Number(panel.dataset.height);
    }
    let above = true;
    for (const e of svg.querySelectorAll(':scope > :not(title, desc, rect:not([class]))')) {
        above &&= !e.classList.contains('panel');
        const b = e.getBoundingClientRect();
        if (top !== null && !e.classList.contains('panel') && (above ? b.bottom > top : b.top < bottom))
            problems.push(`"${e.textContent}" runs into the band of a panel`);
    }
    const labels = texts.filter((t) => t.lines !== null).map((t) => t.text);
    return {problems: problems.slice(0, 20), labels, smallest};
}

let browser;
test.before(async () => {
    browser = await launch_chromium(find_chromium());
});
test.after(async () => {
    await browser?.close();
});

for (const c of cases) {
    test(`the picture of ${c.name} as Chromium lays it out`, async () => {
        const file = path.join(work, c.name + '.svg');
        fs.writeFileSync(file, run(['--svg', ...c.args], c.lines));
        const page = await browser.newPage();
        const width = Number(/--width=(\d+)/.exec(c.args.join(' '))?.[1] ?? 940);
        await page.setViewport({width, height: 900});
        await page.goto('file://' + file);
        const shown = await page.evaluate(measure);
        await page.close();
        assert.deepEqual(shown.problems, []);
        assert.ok(shown.smallest >= 9, `text of ${shown.smallest} px`);
        assert.deepEqual(one_label_a_pair(shown.labels), held_labels(c));
    });
}
