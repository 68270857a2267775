// The page's timings for bench/web_page.sh: node web_page.cjs SITE_DIR LINE_LIST
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {find_chromium, launch_chromium} = require('../web/tests/chromium.cjs');

const [site, lines] = process.argv.slice(2);
const url = 'file://' + path.resolve(site, 'index.html');
const plan = new URLSearchParams({
    lines: fs.readFileSync(lines, 'utf8'), source: '05:35:14.5,-05:22:30', velocity: '9',
    at: '2026-10-01/2027-04-01', site: '-3.4,37.07,2850', plan: ''});
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const ms = (x) => x.toFixed(1) + ' ms';

(async () => {
    const browser = await launch_chromium(find_chromium());
    const ready = [];
    const answered = [];
    for (let i = 0; i < 5; ++i) {
        const page = await browser.newPage();
        await page.goto(url + '#' + plan);
        await page.waitForFunction(() => performance.getEntriesByName('answered').length > 0);
        const marks = await page.evaluate(() => ['ready', 'answered'].map(
            (name) => performance.getEntriesByName(name)[0].startTime));
        ready.push(marks[0]);
        answered.push(marks[1]);
        await page.close();
    }
    console.log('ready (median of 5 loads):          ' + ms(median(ready)));
    console.log('first answer shown (median of 5):   ' + ms(median(answered)));

    const page = await browser.newPage();
    await page.goto(url + '#' + plan);
    await page.waitForFunction(() => performance.getEntriesByName('answered').length > 0);
    const run = [];
    const whole = [];
    for (let i = 0; i < 20; ++i) {
        const [w, r] = await page.evaluate(async () => {
            const started = performance.now();
            await run_form();
            return [performance.now() - started, Number(document.getElementById('timing').textContent)];
        });
        whole.push(w);
        run.push(r);
    }
    console.log('semester plan, the run (median of 20):      ' + ms(median(run)) +
                ' (slowest ' + ms(Math.max(...run)) + ')');
    console.log('semester plan, click to picture (median):   ' + ms(median(whole)));
    await browser.close();
})();
