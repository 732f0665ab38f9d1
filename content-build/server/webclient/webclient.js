// The sample web client: one small page per web-page task type, chosen by the address's
// fragment "#/<language>/level<N>/lessons/<number>/tasks/<id>", drawn from the task data in
// tasks.js. Pages talk to the app through its bridge: "done" when the child has finished.
(function () {
  "use strict";

  var TEXTS = {
    en: { done: "Done", listen: "Listen", again: "Again", clear: "Clear", missing: "This task is not in the web client." },
    ru: { done: "Готово", listen: "Слушать", again: "Ещё раз", clear: "Стереть", missing: "Этого задания нет в веб-клиенте." }
  };

  // Posts a message to the app: through its bridge object once installed, else its handler.
  function send(message) {
    if (window.PelluviaBridge) { window.PelluviaBridge.call(message); return; }
    if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.pelluvia) {
      window.webkit.messageHandlers.pelluvia.postMessage(String(message));
    }
  }
  window.pelluviaSend = send;

  function el(tag, className, text) {
    var node = document.createElement(tag);
    if (className) { node.className = className; }
    if (text !== undefined) { node.textContent = text; }
    return node;
  }

  function route() {
    var match = /^#\/([a-z-]+)\/level(\d+)\/lessons\/(\d+)\/tasks\/(\d+)/.exec(location.hash);
    if (!match) { return null; }
    var lang = match[1].slice(0, 2);
    var key = lang + "/" + match[3] + "/" + match[4];
    return { lang: TEXTS[lang] ? lang : "en", task: (window.PELLUVIA_TASKS || {})[key] };
  }

  function doneButton(texts, card, enabled) {
    var button = el("button", "blue", texts.done);
    button.id = "done";
    button.disabled = !enabled;
    button.addEventListener("click", function () { button.disabled = true; send("done"); });
    card.parentNode.appendChild(button);
    return button;
  }

  // A row of round colour swatches, the first one chosen; choosing one calls pick(colour).
  function palettePicker(colours, pick) {
    var palette = el("div", "palette");
    colours.forEach(function (c, k) {
      var swatch = el("div", "swatch" + (k === 0 ? " on" : ""));
      swatch.style.background = c;
      swatch.addEventListener("click", function () {
        pick(c);
        Array.prototype.forEach.call(palette.children, function (s) { s.classList.remove("on"); });
        swatch.classList.add("on");
      });
      palette.appendChild(swatch);
    });
    return palette;
  }

  var pages = {
    animation: function (task, texts, card) {
      var sky = el("div", "sky");
      sky.appendChild(el("div", "cloud"));
      sky.appendChild(el("div", "cloud c2"));
      var boat = el("div", "boat");
      boat.appendChild(el("u")); boat.appendChild(el("s")); boat.appendChild(el("b"));
      sky.appendChild(boat);
      sky.appendChild(el("div", "sea"));
      card.appendChild(sky);
      var button = doneButton(texts, card, true);
      return function () { button.click(); };
    },

    audio: function (task, texts, card) {
      var words = String(task.text || "").split(/\s+/).filter(Boolean);
      var story = el("div", "story");
      var spans = words.map(function (word) { var s = el("span", "", word); story.appendChild(s); story.appendChild(document.createTextNode(" ")); return s; });
      var waves = el("div", "waves");
      for (var i = 0; i < 5; i++) { waves.appendChild(el("i")); }
      card.appendChild(waves);
      card.appendChild(story);
      var done = doneButton(texts, card, false);
      var listen = el("button", "", texts.listen);
      listen.id = "listen";
      card.parentNode.insertBefore(listen, done);
      var timer = null;
      listen.addEventListener("click", function () {
        if (timer) { return; }
        var at = 0;
        card.classList.add("playing");
        timer = setInterval(function () {
          spans.forEach(function (s, k) { s.className = k === at ? "now" : ""; });
          at += 1;
          if (at > spans.length) {
            clearInterval(timer); timer = null;
            card.classList.remove("playing");
            listen.textContent = texts.again;
            done.disabled = false;
          }
        }, 350);
      });
      return function () { listen.click(); var wait = setInterval(function () { if (!done.disabled) { clearInterval(wait); done.click(); } }, 100); };
    },

    colorize_phrase: function (task, texts, card) {
      // The child picks a colour from the palette, then taps a word to paint it; a painted word
      // takes the new colour when tapped again.
      var colours = ["#f28c28", "#3ba4e0", "#5cb85c", "#e05a8a", "#9b6ad6"];
      var colour = colours[0];
      var phrase = el("div", "phrase");
      var palette = palettePicker(colours, function (c) { colour = c; });
      var words = String(task.text || "").split(/\s+/).filter(Boolean);
      var done = null;
      var left = words.length;
      words.forEach(function (word) {
        var span = el("span", "word", word);
        span.addEventListener("click", function () {
          if (!span.classList.contains("on")) {
            span.classList.add("on");
            left -= 1;
            if (left === 0) { done.disabled = false; }
          }
          span.style.background = colour;
        });
        phrase.appendChild(span);
      });
      card.appendChild(phrase);
      card.appendChild(palette);
      done = doneButton(texts, card, words.length === 0);
      // A long phrase wraps to more rows than the card holds at the page's type size: its words
      // step down until the rows and the colours stand inside the card, never under 4vh.
      function fit() {
        phrase.style.fontSize = "";
        var style = getComputedStyle(card);
        var floor = window.innerHeight * 0.04;
        var size = parseFloat(getComputedStyle(phrase).fontSize);
        for (;;) {
          var box = card.getBoundingClientRect();
          var top = box.top + parseFloat(style.paddingTop), bottom = box.bottom - parseFloat(style.paddingBottom);
          if (phrase.getBoundingClientRect().top >= top && palette.getBoundingClientRect().bottom <= bottom) { return; }
          if (size <= floor) { return; }
          size = Math.max(floor, size * 0.92);
          phrase.style.fontSize = size + "px";
        }
      }
      window.addEventListener("resize", fit);
      if (document.fonts) { document.fonts.ready.then(fit); }
      fit();
      return function () {
        Array.prototype.forEach.call(phrase.children, function (s, k) {
          palette.children[k % colours.length].click();
          s.click();
        });
        done.click();
      };
    },

    draw_image: function (task, texts, card) {
      var canvas = el("canvas", "draw");
      var colour = "#f28c28";
      var palette = palettePicker(["#f28c28", "#3ba4e0", "#5cb85c", "#e05a8a", "#5a3410",
                                   "#e53935", "#ffd23f", "#8e5ac8", "#7cc6f0", "#222222"], function (c) { colour = c; });
      card.classList.add("drawing");
      document.body.classList.add("drawing-page");
      card.appendChild(canvas);
      card.appendChild(palette);
      var done = doneButton(texts, card, false);
      var ctx = null, last = null;
      // Shrinks the swatches until the palette's column is no taller than height (px).
      function fitPalette(height) {
        palette.style.removeProperty("--swatch");
        if (palette.offsetHeight <= height) { return; }
        var columns = getComputedStyle(palette).gridTemplateColumns.split(" ").length;
        var swatch = palette.children[0], rows = Math.ceil(palette.children.length / columns);
        var cell = swatch.offsetHeight, inner = parseFloat(getComputedStyle(swatch).height);
        var room = (height - (palette.offsetHeight - rows * cell)) / rows;
        palette.style.setProperty("--swatch", Math.max(8, Math.floor(room - (cell - inner))) + "px");
      }
      function size() {
        // the canvas takes the card's room beside the palette (a wide window) or above it, so
        // Done stays on the page
        var style = getComputedStyle(card), side = getComputedStyle(palette);
        var width = card.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        var height = card.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
        if (style.flexDirection === "row") {
          fitPalette(height);
          width -= palette.offsetWidth + parseFloat(side.marginLeft);
        } else {
          height -= palette.offsetHeight + parseFloat(side.marginTop);
        }
        canvas.width = Math.max(40, Math.floor(width * 0.95));
        canvas.height = Math.max(40, Math.floor(height * 0.95));
        ctx = canvas.getContext("2d");
        ctx.lineCap = "round"; ctx.lineJoin = "round"; ctx.lineWidth = Math.max(6, canvas.height / 40);
      }
      function at(e) { var r = canvas.getBoundingClientRect(); return { x: e.clientX - r.left, y: e.clientY - r.top }; }
      function line(a, b) { ctx.strokeStyle = colour; ctx.beginPath(); ctx.moveTo(a.x, a.y); ctx.lineTo(b.x, b.y); ctx.stroke(); done.disabled = false; }
      canvas.addEventListener("mousedown", function (e) { last = at(e); line(last, { x: last.x + 0.1, y: last.y }); });
      window.addEventListener("mousemove", function (e) { if (last) { var p = at(e); line(last, p); last = p; } });
      window.addEventListener("mouseup", function () { last = null; });
      setTimeout(size, 0);
      size();
      return function () {
        var w = canvas.width, h = canvas.height, p = { x: w * 0.2, y: h * 0.5 };
        for (var k = 1; k <= 40; k++) { var q = { x: w * (0.2 + 0.6 * k / 40), y: h * (0.5 + 0.3 * Math.sin(k / 4)) }; line(p, q); p = q; }
        done.click();
      };
    }
  };

  function show() {
    var found = route();
    var texts = TEXTS[found ? found.lang : "en"];
    document.documentElement.lang = found ? found.lang : "en";
    var title = el("h1");
    var card = el("div", "card");
    document.body.appendChild(title);
    document.body.appendChild(card);
    var task = found && found.task;
    if (!task || !pages[task.type]) {
      title.textContent = texts.missing;
      return;
    }
    title.textContent = task.title || "";
    // The automatic test plays the page through this.
    window.pelluviaAutoPlay = pages[task.type](task, texts, card);
  }

  // Called by the app's bridge so the page knows it runs inside the app.
  window.insideWebView = function (inside) { document.body.classList.toggle("in-app", !!inside); };

  show();
})();
