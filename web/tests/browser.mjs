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
export const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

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
            // Nothing leaves the machine even if interception missed it.
            '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=<-loopback>',
            '--host-resolver-rules=MAP * ~NOTFOUND',
        ],
    });
}

// A tab on the game. `problems` collects requests other than the page,
// script errors and console errors; each test ends by expecting it empty.
// `prepare` runs in every document before the page's own scripts.
export async function openGame(browser, viewport = desktop, prepare = null) {
    const page = await browser.newPage();
    if (prepare)
        await page.evaluateOnNewDocument(prepare);
    const problems = [];
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        // The page itself, and the font inlined in it as a data: URL.
        if (request.url() === pageUrl || request.url().startsWith('data:font/woff2;')) {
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
    const game = { page, problems, reload: () => start(page) };
    await game.reload();
    return game;
}

async function start(page) {
    await page.goto(pageUrl, { waitUntil: 'load' });
    await page.waitForSelector('#Memo1 p');
}

// What the player sees: the visible choices, the narrative, the game-over
// caption and whether a box is open.
export function screenOf(page) {
    return page.evaluate(() => ({
        visible: [...document.querySelectorAll('button.control:not(.notes)')]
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
            .map((b) => [b.id, b.hidden, b.textContent]),
        narrative: [...document.querySelectorAll('#Memo1 p')].map((p) => p.textContent),
        panelScroll: document.getElementById('Memo1').scrollTop,
        boxOpen: document.getElementById('message').open,
    }));
}

// Clicks the button as a pointer would (the page's own click event).
export function click(page, name) {
    return page.evaluate((id) => document.getElementById(id).click(), name);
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

// The notes page "*" shows here (null for none), read and closed.
export async function notesOf(page) {
    await click(page, 'Button5');
    return closeBox(page);
}

// How the page shows a story text: carriage returns break lines.
export function shown(text) {
    return text.replace(/\r\n?/g, '\n');
}
