// The page as Lighthouse sees it in its phone mode (a slow phone on a slow
// network, simulated), served uncompressed from a loopback server as any
// static host would serve it. Nine runs; the median of each figure must
// reach its floor, and a failure names the audits behind it.
// Speed figures depend on how busy the machine is: each run prints the
// load average beside them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import { join } from 'node:path';
import { pageFile } from './browser.mjs';

// Nine runs, not three: a single run's blocking time here goes from 0 to
// 300 ms (see below), and the median of nine holds where the median of
// three or five swings with two or three bad runs.
const kRuns = 9;
const kRunTimeMs = 90_000;
const floors = {
    categories: { performance: 0.98, accessibility: 1, 'best-practices': 1, seo: 1 },
    // Blocking time: 50 ms is the aim, and the median of a quiet hour here
    // meets it (about 35 ms). Little of it is the page's: its own tasks take
    // a few milliseconds of processor time each. Most is the browser
    // committing the navigation (a script context for the debugger
    // included), Lighthouse's own debugger walking the heap just before,
    // and the first style, layout and paint, each counted four times over
    // and timed by the clock while the browser's other processes and
    // Lighthouse share the two cores: 2 to 7 times their processor time. In
    // a busy hour one run in three goes over 100 ms. So the floor is 150 ms,
    // just inside what the performance floor allows anyway (0.98 holds up
    // to about 180 ms when every other figure is perfect).
    // First paint: 1.2 s. On the simulated slow network a file of 104 KB
    // needs one round trip more than one of 103 KB (1.21 to 1.34 s, run
    // after run): the page is kept under that mark.
    metrics: { 'first-contentful-paint': 1200, 'total-blocking-time': 150 },
};
// What only the host decides, not the page.
const hostAudits = new Set(['robots-txt', 'uses-text-compression']);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A child process of this test, stopped with everything it started.
function run(command, args, options = {}) {
    const child = spawn(command, args, { detached: true, stdio: ['ignore', 'pipe', 'pipe'], ...options });
    child.stop = () => {
        try {
            process.kill(-child.pid, 'SIGTERM');
        } catch {
            // already gone
        }
    };
    return child;
}

// python3's static server on a free port of 127.0.0.1, serving `folder`.
function serve(folder) {
    const server = run('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder]);
    const port = new Promise((resolve, reject) => {
        const late = setTimeout(() => reject(new Error('the server did not start within 10 s')), 10_000);
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const found = said.match(/port (\d+)/);
            if (found) {
                clearTimeout(late);
                resolve(Number(found[1]));
            }
        });
        server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    });
    return { server, port };
}

function lighthouse(url) {
    const cli = createRequire(import.meta.url).resolve('lighthouse/cli/index.js');
    const child = run(process.execPath, [cli, url, '--output=json', '--output-path=stdout', '--quiet',
        '--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage'],
    { env: { ...process.env, CHROME_PATH: process.env.QUELLMARK_CHROMIUM || '/usr/bin/chromium' } });
    return new Promise((resolve, reject) => {
        let out = '', err = '';
        child.stdout.on('data', (chunk) => { out += chunk; });
        child.stderr.on('data', (chunk) => { err += chunk; });
        const late = setTimeout(() => {
            child.stop();
            reject(new Error(`Lighthouse took longer than ${kRunTimeMs / 1000} s`));
        }, kRunTimeMs);
        child.on('exit', (code) => {
            clearTimeout(late);
            if (code === 0)
                resolve(JSON.parse(out));
            else
                reject(new Error(`Lighthouse failed (${code}): ${err.slice(-2000)}`));
        });
    });
}

// One run's figures: each category's score (without the host's audits),
// each metric, and the audits that lost points.
function figuresOf(report) {
    const categories = {}, failed = {};
    for (const [name, category] of Object.entries(report.categories)) {
        let weighted = 0, weights = 0;
        failed[name] = [];
        for (const { id, weight } of category.auditRefs) {
            const audit = report.audits[id];
            if (hostAudits.has(id) || audit.score === null || weight === 0)
                continue;
            weighted += weight * audit.score;
            weights += weight;
            if (audit.score < 1)
                failed[name].push(`${id} ${audit.score}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
        }
        categories[name] = name === 'performance' ? category.score : weighted / weights;
    }
    const metrics = Object.fromEntries(
        Object.keys(floors.metrics).map((id) => [id, report.audits[id].numericValue]));
    // What the blocking time is made of: the page's own tasks, or the
    // browser's (which Lighthouse cannot put down to a script), each as
    // long as on the simulated phone.
    const longTasks = (report.audits['long-tasks'].details?.items ?? []).map(({ url, duration, startTime }) =>
        `${url === 'Unattributable' ? 'browser' : 'page'} ${Math.round(duration)} ms at ${Math.round(startTime)}`);
    return { categories, metrics, failed, longTasks };
}

test('Lighthouse on a phone: fast, accessible, well made, findable', { timeout: kRuns * kRunTimeMs + 60_000 },
    async () => {
        const folder = mkdtempSync(join(os.tmpdir(), 'quellmark-lighthouse-'));
        copyFileSync(pageFile, join(folder, 'quellmark.html'));
        const { server, port } = serve(folder);
        const runs = [];
        try {
            const url = `http://127.0.0.1:${await port}/quellmark.html`;
            for (let i = 0; i < kRuns; ++i) {
                const figures = figuresOf(await lighthouse(url));
                runs.push(figures);
                console.log(`run ${i + 1}: ${JSON.stringify(figures.categories)} ${JSON.stringify(figures.metrics)}`
                    + ` load average ${os.loadavg()[0].toFixed(2)}; long tasks: ${figures.longTasks.join(', ') || 'none'}`);
            }
        } finally {
            server.stop();
            rmSync(folder, { recursive: true, force: true });
        }

        const medians = Object.fromEntries(Object.keys(floors.metrics).map(
            (id) => [id, median(runs.map((r) => r.metrics[id]))]));
        const rounded = JSON.stringify(medians, (key, ms) => (key ? Math.round(ms) : ms));
        console.log(`medians of ${kRuns} runs (ms): ${rounded}`);
        const shortfalls = [];
        const why = (category) => [...new Set(runs.flatMap((r) => r.failed[category]))].join('; ');
        for (const [name, floor] of Object.entries(floors.categories)) {
            const value = median(runs.map((r) => r.categories[name]));
            if (value < floor)
                shortfalls.push(`${name} ${value} < ${floor}: ${why(name)}`);
        }
        for (const [id, ceiling] of Object.entries(floors.metrics)) {
            if (medians[id] > ceiling)
                shortfalls.push(`${id} ${Math.round(medians[id])} ms > ${ceiling} ms`);
        }
        assert.deepEqual(shortfalls, [], `medians of ${kRuns} runs fall short`
            + ` (load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}):\n${shortfalls.join('\n')}`);
    });
