// The web edition's benchmark (not a test): the single file's gzipped size,
// navigation to the opening text painted against a static page holding the
// same text and buttons, and a click to the new screen painted.
import { gzipSync } from 'node:zlib';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import os from 'node:os';
import { launch, openGame, desktop } from './browser.mjs';

const runs = Number(process.env.BENCH_RUNS || 21);
const clicks = Number(process.env.BENCH_CLICKS || 400);
const file = process.env.QUELLMARK_HTML;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
const ms = (x) => x.toFixed(1).padStart(8);

const html = readFileSync(file);
const gzipped = gzipSync(html, { level: 9 }).length;

const browser = await launch();
const { page: game } = await openGame(browser);

// The baseline: the page as the game leaves it at start-up, scripts taken
// out but the font's: the same opening text, the same buttons, style and
// font, no program.
const baselineFile = join(dirname(file), 'baseline.html');
writeFileSync(baselineFile, '<!DOCTYPE html>\n' + await game.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script:not(#page-font, #page-font + script)').forEach((s) => s.remove());
    return copy.outerHTML;
}));

// From navigation to the largest text painted, which is the opening's
// narrative in both pages (checked), by the browser's own paint timing.
async function openingPainted(url) {
    const page = await browser.newPage();
    await page.setViewport(desktop);
    await page.evaluateOnNewDocument(() => {
        window.paints = [];
        new PerformanceObserver((list) => window.paints.push(...list.getEntries()))
            .observe({ type: 'largest-contentful-paint', buffered: true });
    });
    await page.goto(url, { waitUntil: 'load' });
    // The paint entries are buffered: read them once the page has settled.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const paint = await page.evaluate(() => {
        const last = window.paints.at(-1);
        return last && { time: last.renderTime || last.startTime, inPanel: !!last.element?.closest('#Memo1') };
    });
    await page.close();
    if (!paint?.inPanel)
        throw new Error(`${url}: the largest paint was not the narrative`);
    return paint.time;
}

const gameUrl = pathToFileURL(file).href, baselineUrl = pathToFileURL(baselineFile).href;
for (let i = 0; i < 2; ++i) {
    await openingPainted(gameUrl);
    await openingPainted(baselineUrl);
}
const gameTimes = [], baselineTimes = [];
for (let i = 0; i < runs; ++i) {
    gameTimes.push(await openingPainted(gameUrl));
    baselineTimes.push(await openingPainted(baselineUrl));
}

// A seeded player clicks visible choices, each at a random moment of a
// frame; a dead end's box is closed and not counted. Each counted click runs
// from click() to the frame after it painted: the next animation frame, then
// a task queued behind its paint. The epilogue ends a game: the player then
// opens the page again. (Fifty clicks per call keep each call short.)
const timed = { paintTimes: [], scriptTimes: [], stalls: 0 };
let seed = 12345;
await game.bringToFront();
while (timed.paintTimes.length < clicks) {
    const played = await game.evaluate(async (count, seed) => {
        const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
        // Resolves true after the next frame's paint; false if no frame came
        // within 250 ms (then the click is not counted, and reported).
        const afterPaint = () => new Promise((resolve) => {
            const late = setTimeout(() => resolve(false), 250);
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => { clearTimeout(late); resolve(true); };
                channel.port2.postMessage(0);
            });
        });
        const box = document.getElementById('message');
        const paintTimes = [], scriptTimes = [];
        let stalls = 0;
        await afterPaint();
        while (paintTimes.length < count) {
            const visible = [...document.querySelectorAll('button.control:not(.notes)')]
                .filter((b) => !b.hidden);
            const button = visible[Math.floor(random() * visible.length)];
            const before = document.getElementById('Memo1').firstChild;
            await new Promise((resolve) => setTimeout(resolve, random() * 16.7));
            const start = performance.now();
            button.click();
            const scripted = performance.now();
            if (box.open) {
                box.close();
                await afterPaint();
                continue;
            }
            if (!await afterPaint()) {
                ++stalls;
                continue;
            }
            if (document.getElementById('Memo1').firstChild !== before) {
                paintTimes.push(performance.now() - start);
                scriptTimes.push(scripted - start);
            }
            if (button.id === 'Button3PS')   // the epilogue's last page
                return { paintTimes, scriptTimes, seed, stalls, ended: true };
        }
        return { paintTimes, scriptTimes, seed, stalls, ended: false };
    }, Math.min(50, clicks - timed.paintTimes.length), seed);
    timed.paintTimes.push(...played.paintTimes);
    timed.scriptTimes.push(...played.scriptTimes);
    timed.stalls += played.stalls;
    seed = played.seed;
    if (played.ended)
        await game.reload();
}
const chromium = await browser.version();
await browser.close();

const version = readFileSync('/proc/version', 'utf8').split(' ')[2];
const load = os.loadavg()[0].toFixed(2);
const gameMedian = median(gameTimes), baselineMedian = median(baselineTimes);
const ratio = gameMedian / baselineMedian;
const clickMedian = median(timed.paintTimes);
const verdict = (ok) => (ok ? 'PASS' : 'FAIL');
console.log(`Quellmark web edition benchmark, ${new Date().toISOString().slice(0, 10)}
machine: ${os.cpus().length} CPUs, ${os.cpus()[0].model.trim()}, Linux ${version}, headless ${chromium}
load average (1 min) at the end: ${load}

                                              quellmark   baseline  vs baseline     target  result
quellmark.html gzipped (KiB)                   ${(gzipped / 1024).toFixed(1).padStart(8)}                              <= 110  ${verdict(gzipped <= 110 * 1024)}
  (${html.length} bytes, ${gzipped} gzipped at level 9)
navigation to the opening painted (ms)         ${ms(gameMedian)}   ${ms(baselineMedian)}   ${ratio.toFixed(2).padStart(7)} x   <= 1.5 x  ${verdict(ratio <= 1.5)}
  fastest / slowest (ms)                    ${ms(Math.min(...gameTimes))} /${ms(Math.max(...gameTimes))}
  (medians of ${runs} loads of each page from file://, interleaved, after 2 warm-ups each; the time
   of the largest contentful paint, the opening narrative in both. The baseline: the page as the
   game leaves it at start-up, without its scripts but the font's: same text, buttons, style, font)
click to the new screen painted (ms)
  median                                       ${ms(clickMedian)}                               < 16 ms  ${verdict(clickMedian < 16)}
  90th percentile / slowest                 ${ms(quantile(timed.paintTimes, 0.9))} /${ms(Math.max(...timed.paintTimes))}
  script alone: median / slowest            ${ms(median(timed.scriptTimes))} /${ms(Math.max(...timed.scriptTimes))}
  (${clicks} clicks of a seeded player that changed the screen, restarts included, each at a
   random moment of a frame; from click() until a task queued behind the next frame's paint,
   so a median of about half a frame is waiting for the frame; dead ends' boxes not counted;
   clicks after which no frame came within 250 ms, left out: ${timed.stalls})`);
