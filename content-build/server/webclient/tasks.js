// Made by scripts/build-content.py from the sample lessons.
window.PELLUVIA_TASKS = {
 "en/101/6": {
  "text": "",
  "title": "Draw your favourite animal",
  "type": "draw_image"
 },
 "en/101/9": {
  "text": "God made the whole world in six days, and on the seventh day he rested.",
  "title": "Listen to the story",
  "type": "audio"
 },
 "en/103/4": {
  "text": "God is kind to everyone.",
  "title": "Colour the words",
  "type": "colorize_phrase"
 },
 "en/103/7": {
  "text": "",
  "title": "The storm",
  "type": "animation"
 },
 "en/180/1": {
  "text": "",
  "title": "A boat on the sea",
  "type": "animation"
 },
 "en/180/2": {
  "text": "Jonah sailed away, and a great storm came.",
  "title": "Listen to the story",
  "type": "audio"
 },
 "en/180/3": {
  "text": "God hears our prayers.",
  "title": "Colour the words",
  "type": "colorize_phrase"
 },
 "en/180/4": {
  "text": "",
  "title": "Draw the great fish",
  "type": "draw_image"
 },
 "ru/101/6": {
  "text": "",
  "title": "Нарисуй своё любимое животное",
  "type": "draw_image"
 },
 "ru/101/9": {
  "text": "Бог создал весь мир за шесть дней, а в седьмой день отдыхал.",
  "title": "Послушай историю",
  "type": "audio"
 },
 "ru/103/4": {
  "text": "Бог добр ко всем.",
  "title": "Раскрась слова",
  "type": "colorize_phrase"
 },
 "ru/103/7": {
  "text": "",
  "title": "Буря",
  "type": "animation"
 },
 "ru/180/1": {
  "text": "",
  "title": "Лодка в море",
  "type": "animation"
 },
 "ru/180/2": {
  "text": "Иона поплыл, и поднялась сильная буря.",
  "title": "Послушай историю",
  "type": "audio"
 },
 "ru/180/3": {
  "text": "Бог слышит наши молитвы.",
  "title": "Раскрась слова",
  "type": "colorize_phrase"
 },
 "ru/180/4": {
  "text": "",
  "title": "Нарисуй большую рыбу",
  "type": "draw_image"
 }
};
