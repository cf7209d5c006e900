// The page held to the engine's conformance trace (tests/trace.txt): every
// state and every click of the trace replayed on the page, with the keyboard,
// and written down in the trace's own words; the two must be the same. The
// page's waits for a screen reader run on a clock the test moves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launch, openGame, reference, testClock } from './browser.mjs';

const committed = readFileSync(process.env.QUELLMARK_TRACE, 'utf8');

// FNV-1a of the UTF-8 bytes, as engine/trace.cpp writes it.
function digest(text) {
    let hash = 2166136261;
    for (const byte of new TextEncoder().encode(text))
        hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    return hash.toString(16).padStart(8, '0');
}

// A digest and the first six words, as engine/trace.cpp writes them.
function withWords(text) {
    const bytes = new TextEncoder().encode(text);
    let end = 0;
    for (let words = 0; end < bytes.length && words < 6; ++end) {
        if (bytes[end] === 0x20 || bytes[end] === 0x0a)
            ++words;
    }
    const first = new TextDecoder().decode(bytes.slice(0, end)).replace(/[ \n]+$/, '').replace(/\n/g, ' ');
    return `${digest(text)} «${first}${end < bytes.length ? '…' : ''}»`;
}

const lines = (text) => text.split('\n').filter((line) => line !== '');
const notesPages = new Map();
for (const state of reference.states) {
    if (state.notePage)
        notesPages.set(digest(state.notes.replace(/\r\n?/g, '\n')), state.notePage);
}

// What the page says to a screen reader and shows in its box, written down
// from the start (run in the page before its own scripts).
function listen() {
    window.heard = { messages: [], announcements: [] };
    document.addEventListener('DOMContentLoaded', () => {
        const announcer = document.getElementById('announcer');
        new MutationObserver(() => {
            if (announcer.textContent)
                window.heard.announcements.push(announcer.textContent);
        }).observe(announcer, { childList: true, characterData: true, subtree: true });
        const box = document.getElementById('message');
        new MutationObserver(() => {
            if (box.open)
                window.heard.messages.push(document.getElementById('message-text').textContent);
        }).observe(box, { attributes: true, attributeFilter: ['open'] });
    });
}

// Every wait of the page's follow-up run out, as if the player had waited.
const settle = (page) => page.evaluate(() => quellmarkTestClock.advance(10_000));

async function press(page, name) {
    await page.focus(`#${name}`);
    await page.keyboard.press('Enter');
    await page.evaluate(() => {
        const box = document.getElementById('message');
        if (box.open)
            document.getElementById('message-ok').click();
    });
    await settle(page);
}

const take = (page) => page.evaluate(() => {
    const heard = window.heard;
    window.heard = { messages: [], announcements: [] };
    return heard;
});

// The page as the trace's lines under "state N", after its road.
async function shown(page) {
    const window = await page.evaluate(() => ({
        narrative: [...document.querySelectorAll('#Memo1 p')].map((p) => p.textContent).join('\n'),
        buttons: [...document.querySelectorAll('button.control')].filter((b) => !b.hidden).map((b) => b.id),
        captions: [...document.querySelectorAll('button.control')].map((b) => [b.id, b.textContent]),
    }));
    await press(page, 'Button5');
    const notes = (await take(page)).messages;
    const page_ = notes.length === 0 ? 0 : notesPages.get(digest(notes[0])) ?? '?';
    let text = `  narrative ${withWords(window.narrative)}\n  buttons ${window.buttons.join(' ')}\n  notes ${page_}\n`;
    const own = new Map(reference.controls.map((c) => [c.name, c.caption]));
    for (const [name, caption] of window.captions) {
        if (own.has(name) && caption !== own.get(name))
            text += `  caption ${name} «${caption}»\n`;
    }
    return text;
}

async function followUp(page) {
    const heard = await take(page);
    let text = '';
    for (const message of heard.messages)
        text += `  message ${withWords(message)}\n`;
    for (const spoken of heard.announcements)
        text += `  announce ${digest(spoken)}\n`;
    const focus = await page.evaluate(() => document.activeElement?.id ?? '');
    if (focus)
        text += `  focus ${focus}\n`;
    return text;
}

test('the page shows and says what the engine\'s trace says, state by state and click by click',
    { timeout: 1_200_000 }, async () => {
        const states = [], clicks = [];
        for (const line of lines(committed)) {
            const words = line.trim().split(' ');
            if (words[0] === 'state')
                states.push({ number: words[1], road: [] });
            else if (words[0] === 'road' && words[1] !== '-')
                states.at(-1).road = words.slice(1);
            else if (words[0] === 'click')
                clicks.push({ from: words[1], button: words[2] });
        }
        const browser = await launch();
        try {
            const game = await openGame(browser, undefined, `(${testClock})(); (${listen})();`);
            const { page } = game;
            const replay = async (road) => {
                await game.reload();
                await page.waitForFunction(() => quellmarkPage.started);
                await settle(page);
                for (const button of road)
                    await press(page, button);
                await take(page);
            };
            // Start-up first, then each state with its clicks.
            await page.waitForFunction(() => quellmarkPage.started);
            await settle(page);
            const startUp = await followUp(page);
            const numbers = new Map(), texts = new Map();
            for (const state of states) {
                await replay(state.road);
                const text = await shown(page);
                if (!numbers.has(text))
                    numbers.set(text, state.number);
                texts.set(state.number, `state ${state.number}\n  road ${state.road.join(' ') || '-'}\n${text}`);
            }
            await replay([]);
            let trace = `start -> ${numbers.get(await shown(page)) ?? '?'}\n${startUp}`;
            let next = 0;
            for (const state of states) {
                trace += texts.get(state.number);
                for (; next < clicks.length && clicks[next].from === state.number; ++next) {
                    await replay(state.road);
                    await press(page, clicks[next].button);
                    const after = await followUp(page);
                    trace += `click ${state.number} ${clicks[next].button} -> ${numbers.get(await shown(page)) ?? '?'}\n${after}`;
                }
            }
            const got = lines(trace), expected = lines(committed);
            const at = expected.findIndex((line, i) => got[i] !== line);
            assert.equal(at, -1, at < 0 ? '' : `line ${at + 1}: the page wrote «${got[at]}», the engine «${expected[at]}»`
                + `\nafter:\n${expected.slice(Math.max(0, at - 6), at).join('\n')}`);
            assert.equal(got.length, expected.length);
            assert.deepEqual(game.problems, []);
        } finally {
            await browser.close();
        }
    });
