// Finds and starts headless Chromium for the page's test and benchmark.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// $ORVA_CHROMIUM, or the first chromium on the PATH: browsers live in different places.
function find_chromium() {
    if (process.env.ORVA_CHROMIUM)
        return process.env.ORVA_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(path.delimiter))
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    throw new Error('no chromium on the PATH; set ORVA_CHROMIUM to the browser');
}

// Without the background services Chromium reaches for the network at start; as root it
// starts only without its sandbox.
async function launch_chromium(executable) {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'setupfind-page-'))];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({executablePath: executable, headless: true, args});
}

module.exports = {find_chromium, launch_chromium};
