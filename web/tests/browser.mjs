// Debian's chromium driven through puppeteer-core, with the network shut:
// every test opens the single page from file:// and fails on any request
// other than the page itself.
import puppeteer from 'puppeteer-core';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

export const pageFile = process.env.QUELLMARK_HTML;
export const pageUrl = pageFile && pathToFileURL(pageFile).href;
export const reference = process.env.QUELLMARK_REFERENCE
    && JSON.parse(readFileSync(process.env.QUELLMARK_REFERENCE, 'utf8'));

export const desktop = { width: 800, height: 600 };
// Phones: touch screens, so the pointer is coarse.
export const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const phoneUpright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function launch() {
    return puppeteer.launch({
        executablePath: process.env.QUELLMARK_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        // Scroll bars as a player sees them (the story panel always has one).
        ignoreDefaultArgs: ['--hide-scrollbars'],
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check',
            // Nothing leaves the machine even if interception missed it; the
            // tests' own loopback server (engines.mjs) is reached directly.
            '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=127.0.0.1',
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        ],
    });
}

// A tab on the game. `problems` collects requests other than the page,
// script errors and console errors; each test ends by expecting it empty.
// `prepare` runs in every document before the page's own scripts; with
// `waitForProgram` false the game is handed over as soon as the page has
// loaded, before the program may have started.
export async function openGame(browser, viewport = desktop, prepare = null, waitForProgram = true) {
    const page = await browser.newPage();
    if (prepare)
        await page.evaluateOnNewDocument(prepare);
    const problems = [];
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        // The page itself: everything else it needs is in it.
        if (request.url() === pageUrl) {
            request.continue();
        } else {
            problems.push(`request: ${request.url().slice(0, 120)}`);
            request.abort();
        }
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message.slice(0, 200)}`));
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.push(`console: ${message.text().slice(0, 200)}`);
    });
    const game = { page, problems, reload: () => start(page, waitForProgram) };
    await game.reload();
    return game;
}

// The page shows the opening at once; the game is ready when the program runs.
async function start(page, waitForProgram) {
    await page.goto(pageUrl, { waitUntil: 'load' });
    if (waitForProgram)
        await page.waitForFunction(() => quellmarkPage.running);
}

// What the player sees: the visible choices, the narrative, the game-over
// caption and whether a box is open. A pressed button on its way out
// (".leaving": unseen, keeping the focus a moment for a screen reader) is
// gone for the player.
export function screenOf(page) {
    return page.evaluate(() => ({
        visible: [...document.querySelectorAll('button.control:not(.notes):not(.leaving)')]
            .filter((b) => !b.hidden).map((b) => b.id),
        narrative: [...document.querySelectorAll('#Memo1 p')].map((p) => p.textContent),
        gameOverCaption: document.getElementById('ButtonGameOver').textContent,
        boxOpen: document.getElementById('message').open,
    }));
}

// Every button's visibility and caption too, for "exactly as at start-up".
export function windowOf(page) {
    return page.evaluate(() => ({
        buttons: [...document.querySelectorAll('button.control')]
            .map((b) => [b.id, b.hidden || b.classList.contains('leaving'), b.textContent]),
        narrative: [...document.querySelectorAll('#Memo1 p')].map((p) => p.textContent),
        panelScroll: document.getElementById('Memo1').scrollTop,
        boxOpen: document.getElementById('message').open,
    }));
}

// Clicks the button as a pointer would (the page's own click event).
export function click(page, name) {
    return page.evaluate((id) => document.getElementById(id).click(), name);
}

// A finger's tap in the middle of the button, scrolled into view first as a
// player would; it fails if something else would take the tap there. Taps
// come a second apart on the browser's clock (the events' own time stamps),
// as a player's do: faster ones at one spot would make a double tap.
const fingers = new WeakMap();   // page -> { session, clock }
export async function tap(page, name) {
    const button = await page.$(`#${name}`);
    await button.scrollIntoView();
    const spot = await button.evaluate((element) => {
        const box = element.getBoundingClientRect();
        const x = box.left + box.width / 2, y = box.top + box.height / 2;
        const there = document.elementFromPoint(x, y);
        return { x, y, hit: element.contains(there), there: there?.id || there?.tagName };
    });
    await button.dispose();
    if (!spot.hit)
        throw new Error(`a tap on ${name} lands on ${spot.there}`);
    if (!fingers.has(page))
        fingers.set(page, { session: await page.createCDPSession(), clock: Date.now() / 1000 });
    const finger = fingers.get(page);
    finger.clock += 1;
    const touch = { x: spot.x, y: spot.y };
    // The browser turns the touch into a click in a task of its own: the tap
    // is done when the button has had it, or the next tap would find the
    // screen as it was before this one.
    await page.evaluate(() => {
        window.lastTapped = null;
        document.addEventListener('click', (event) => {
            window.lastTapped = event.target.closest('[id]')?.id;   // a caption's footnote mark is a span
        }, { once: true });
    });
    await finger.session.send('Input.dispatchTouchEvent',
        { type: 'touchStart', touchPoints: [touch], timestamp: finger.clock });
    await finger.session.send('Input.dispatchTouchEvent',
        { type: 'touchEnd', touchPoints: [], timestamp: finger.clock + 0.1 });
    try {
        await page.waitForFunction((id) => window.lastTapped === id, { timeout: 10_000 }, name);
    } catch {
        throw new Error(`a tap on ${name} made no click on it within 10 s`);
    }
}

// The text of the open box, closed with OK; null when no box is open.
export function closeBox(page) {
    return page.evaluate(() => {
        const box = document.getElementById('message');
        if (!box.open)
            return null;
        const text = document.getElementById('message-text').textContent;
        document.getElementById('message-ok').click();
        return text;
    });
}

// How the page shows a story text: carriage returns break lines.
export function shown(text) {
    return text.replace(/\r\n?/g, '\n');
}

// A clock the test moves by hand, for the page's one timer (page.js reads
// it before it starts): run in the page before its own scripts, as
// openGame's `prepare`. `quellmarkTestClock.advance(ms)` runs what is due.
export function testClock() {
    const timers = new Map();
    let next = 1, now = 0;
    window.quellmarkTestClock = {
        now: () => now,
        after(ms, then) {
            timers.set(next, { at: now + ms, then });
            return next++;
        },
        cancel(timer) {
            timers.delete(timer);
        },
        advance(ms) {
            const until = now + ms;
            for (;;) {
                const due = [...timers].filter(([, t]) => t.at <= until).sort(([, a], [, b]) => a.at - b.at)[0];
                if (!due)
                    break;
                timers.delete(due[0]);
                now = due[1].at;
                due[1].then();
            }
            now = until;
        },
    };
}
